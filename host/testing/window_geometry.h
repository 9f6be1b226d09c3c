// Test helper: window geometry asked the way the platform answers it
// (window_geometry_windows.cc: MapWindowPoints and the display's own work area;
// window_geometry_headless.cc: the headless window system, whose windows have no frame, so a
// window's rectangle is its client area, and whose monitor's work area a test sets). Platform
// thread; a window that does not exist gives an empty rectangle.
#ifndef HOST_TESTING_WINDOW_GEOMETRY_H_
#define HOST_TESTING_WINDOW_GEOMETRY_H_

#include <windows.h>

namespace host_testing {

// The rectangle of `child` in the client coordinates of its parent.
RECT ChildRectInParent(HWND child);

// The work area of the monitor nearest to `point`; empty when it cannot be read.
inline RECT WorkAreaAt(POINT point) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (!GetMonitorInfoW(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &info)) return RECT{};
  return info.rcWork;
}

// Sets the headless monitor's work area and returns true; on Windows the display's own stays
// and it returns false.
bool SetWorkAreaForTesting(const RECT& work_area);

// The headless monitor's work area when a test has not set one: large enough for the program's
// window at every DPI the tests use.
constexpr RECT kTestWorkArea{0, 0, 3840, 2160};

inline bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline bool RectInside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

}  // namespace host_testing

#endif  // HOST_TESTING_WINDOW_GEOMETRY_H_
