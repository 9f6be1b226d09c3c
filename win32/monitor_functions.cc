// The one monitor of the headless window system: its DPI and its work area.

#include <shellscalingapi.h>
#include <windows.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/environment.h"
#include "base/mutex.h"
#include "win32/geometry_text.h"
#include "win32/headless_backend.h"
#include "win32/headless_inspection.h"
#include "win32/headless_settings.h"

namespace win32 {
namespace {

// Simulates one fixed monitor and answers the Windows monitor calls from two process-wide values.
// The DPI, an atomic, and the work area, four edges behind a mutex, each start from an environment
// variable on first use and are then replaced through the setters. The monitor's own rectangle is
// not stored but worked out from the work area on request. SetMonitorDpi only stores, while
// ChangeMonitorDpi stores and then tells the top-level windows. The non-client scaling flag is
// kept with the window in HeadlessBackend.
constexpr RECT kDefaultWorkArea{0, 0, 1920, 1080};
// Any non-null value identifies the one monitor.
const HMONITOR kMonitor = reinterpret_cast<HMONITOR>(static_cast<uintptr_t>(0x4D30));

UINT DpiFromEnvironment() {
  const std::optional<std::string> text = tavrolin::EnvironmentValue("TAVROLIN_MONITOR_DPI");
  if (!text) return 96;
  char* end = nullptr;
  const long dpi = std::strtol(text->c_str(), &end, 10);
  // Text left over after the number, as in 144x, gives 96, and so does 1000. A number too big for
  // long comes back from strtol as its limit, so the range check turns that away too.
  return (!text->empty() && *end == 0 && dpi >= 48 && dpi <= 960) ? static_cast<UINT>(dpi) : 96;
}

std::atomic<UINT>& Dpi() {
  static std::atomic<UINT> dpi(DpiFromEnvironment());
  return dpi;
}

RECT WorkAreaFromEnvironment() {
  const std::optional<std::string> text = tavrolin::EnvironmentValue("TAVROLIN_MONITOR_WORK_AREA");
  const std::optional<Geometry> geometry = text ? ParseGeometry(*text) : std::nullopt;
  if (!geometry) return kDefaultWorkArea;
  // Geometry has a size where RECT has far edges: left 10 with width 100 gives right 110.
  return RECT{geometry->left, geometry->top, geometry->left + geometry->width,
              geometry->top + geometry->height};
}

class WorkArea {
 public:
  static WorkArea& Instance() {
    static WorkArea* const instance = new WorkArea();
    return *instance;
  }

  RECT Get() {
    tavrolin::MutexLock lock(mutex_);
    return area_;
  }

  void Set(const RECT& area) {
    tavrolin::MutexLock lock(mutex_);
    area_ = area;
  }

 private:
  WorkArea() = default;

  tavrolin::Mutex mutex_;
  RECT area_ TAVROLIN_GUARDED_BY(mutex_) = WorkAreaFromEnvironment();
};

// The monitor reaches from 0, 0 to the work area's far edges.
RECT MonitorRect(const RECT& work_area) { return RECT{0, 0, work_area.right, work_area.bottom}; }

}  // namespace

UINT MonitorDpi() { return Dpi().load(); }

void SetMonitorDpi(UINT dpi) { Dpi().store(dpi); }

RECT MonitorWorkArea() { return WorkArea::Instance().Get(); }

void SetMonitorWorkArea(const RECT& work_area) { WorkArea::Instance().Set(work_area); }

void ChangeMonitorDpi(UINT dpi) {
  // The exchange yields the very value that was replaced, and the new DPI is in place before the
  // first message, so a window procedure that calls MonitorDpi sees it. Going from 96 to 144 gives
  // a scale of 1.5.
  const UINT old_dpi = Dpi().exchange(dpi);
  const double scale = static_cast<double>(dpi) / old_dpi;
  for (HWND window : HeadlessBackend::Instance().TopLevelWindows()) {
    RECT rect;
    if (!GetWindowRect(window, &rect)) continue;
    // The system suggests keeping the origin and scaling the size to the new DPI.
    RECT suggested{rect.left, rect.top,
                   rect.left + static_cast<LONG>(std::lround((rect.right - rect.left) * scale)),
                   rect.top + static_cast<LONG>(std::lround((rect.bottom - rect.top) * scale))};
    // SendMessageW returns only after the window has handled the message, so the pointer to the
    // local rectangle stays valid while the procedure reads it.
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
  const RECT area = win32::MonitorRect(win32::MonitorWorkArea());
  const bool inside =
      pt.x >= area.left && pt.x < area.right && pt.y >= area.top && pt.y < area.bottom;
  // With a single monitor, nearest and primary both mean kMonitor; only MONITOR_DEFAULTTONULL
  // makes a point outside give null.
  return inside || dwFlags != MONITOR_DEFAULTTONULL ? win32::kMonitor : nullptr;
}

HMONITOR WINAPI MonitorFromWindow(HWND hwnd, DWORD dwFlags) {
  RECT rect;
  if (!GetWindowRect(hwnd, &rect))
    return dwFlags != MONITOR_DEFAULTTONULL ? win32::kMonitor : nullptr;
  return MonitorFromPoint(POINT{rect.left, rect.top}, dwFlags);
}

BOOL WINAPI GetMonitorInfoW(HMONITOR hMonitor, LPMONITORINFO lpmi) {
  if (hMonitor != win32::kMonitor || lpmi == nullptr || lpmi->cbSize < sizeof(MONITORINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  lpmi->rcWork = win32::MonitorWorkArea();
  // Derived from the copy just read, so both rectangles agree even if another thread changes the
  // work area meanwhile.
  lpmi->rcMonitor = win32::MonitorRect(lpmi->rcWork);
  lpmi->dwFlags = MONITORINFOF_PRIMARY;
  return TRUE;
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
