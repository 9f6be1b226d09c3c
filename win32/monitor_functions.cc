// The one monitor of the headless window system and its DPI.

#include <shellscalingapi.h>
#include <windows.h>

#include <atomic>
#include <cmath>
#include <cstdlib>

#include "win32/headless_backend.h"
#include "win32/headless_inspection.h"
#include "win32/headless_settings.h"

namespace win32 {
namespace {

constexpr RECT kMonitorRect{0, 0, 1920, 1080};
// Any non-null value identifies the one monitor.
const HMONITOR kMonitor = reinterpret_cast<HMONITOR>(static_cast<uintptr_t>(0x4D30));

UINT DpiFromEnvironment() {
  const char* text = std::getenv("TAVROLIN_MONITOR_DPI");
  if (text == nullptr) return 96;
  char* end = nullptr;
  const long dpi = std::strtol(text, &end, 10);
  return (*text != 0 && *end == 0 && dpi >= 48 && dpi <= 960) ? static_cast<UINT>(dpi) : 96;
}

std::atomic<UINT>& Dpi() {
  static std::atomic<UINT> dpi(DpiFromEnvironment());
  return dpi;
}

}  // namespace

UINT MonitorDpi() { return Dpi().load(); }

void SetMonitorDpi(UINT dpi) { Dpi().store(dpi); }

void ChangeMonitorDpi(UINT dpi) {
  const UINT old_dpi = Dpi().exchange(dpi);
  const double scale = static_cast<double>(dpi) / old_dpi;
  for (HWND window : HeadlessBackend::Instance().TopLevelWindows()) {
    RECT rect;
    if (!GetWindowRect(window, &rect)) continue;
    // The system suggests keeping the origin and scaling the size to the new DPI.
    RECT suggested{rect.left, rect.top,
                   rect.left + static_cast<LONG>(std::lround((rect.right - rect.left) * scale)),
                   rect.top + static_cast<LONG>(std::lround((rect.bottom - rect.top) * scale))};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
  }
}

bool UsesNonClientDpiScaling(HWND window) {
  Window state;
  return HeadlessBackend::Instance().GetWindow(window, &state) && state.non_client_dpi_scaling;
}

}  // namespace win32

extern "C" {

HMONITOR WINAPI MonitorFromPoint(POINT pt, DWORD dwFlags) {
  const RECT& area = win32::kMonitorRect;
  const bool inside =
      pt.x >= area.left && pt.x < area.right && pt.y >= area.top && pt.y < area.bottom;
  return inside || dwFlags != MONITOR_DEFAULTTONULL ? win32::kMonitor : nullptr;
}

HMONITOR WINAPI MonitorFromWindow(HWND hwnd, DWORD dwFlags) {
  RECT rect;
  if (!GetWindowRect(hwnd, &rect))
    return dwFlags != MONITOR_DEFAULTTONULL ? win32::kMonitor : nullptr;
  return MonitorFromPoint(POINT{rect.left, rect.top}, dwFlags);
}

// Not declared in <windows.h>: Windows programs look it up in "User32.dll" at run time, which
// LoadLibraryA maps to this library.
WINUSERAPI BOOL WINAPI EnableNonClientDpiScaling(HWND hwnd) {
  const bool live = win32::HeadlessBackend::Instance().UpdateWindow(
      hwnd, [](win32::Window& window) { window.non_client_dpi_scaling = true; });
  if (!live) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return live;
}

HRESULT WINAPI GetDpiForMonitor(HMONITOR hmonitor, MONITOR_DPI_TYPE /*dpiType*/, UINT* dpiX,
                                UINT* dpiY) {
  if (hmonitor != win32::kMonitor || dpiX == nullptr || dpiY == nullptr) return E_INVALIDARG;
  *dpiX = *dpiY = win32::MonitorDpi();
  return S_OK;
}

}  // extern "C"
