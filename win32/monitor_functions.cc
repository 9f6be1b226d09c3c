// The one monitor of the headless window system and its DPI.

#include <shellscalingapi.h>
#include <windows.h>

#include <atomic>
#include <cstdlib>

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

HRESULT WINAPI GetDpiForMonitor(HMONITOR hmonitor, MONITOR_DPI_TYPE /*dpiType*/, UINT* dpiX,
                                UINT* dpiY) {
  if (hmonitor != win32::kMonitor || dpiX == nullptr || dpiY == nullptr) return E_INVALIDARG;
  *dpiX = *dpiY = win32::MonitorDpi();
  return S_OK;
}

}  // extern "C"
