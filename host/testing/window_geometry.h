// Test helper: window geometry asked the way the platform answers it
// (window_geometry_windows.cc: MapWindowPoints and the system metrics;
// window_geometry_headless.cc: the headless window system, whose windows have no frame, so a
// window's rectangle is its client area, and whose screen has no size). Platform thread; a window
// that does not exist gives an empty rectangle.
#ifndef HOST_TESTING_WINDOW_GEOMETRY_H_
#define HOST_TESTING_WINDOW_GEOMETRY_H_

#include <windows.h>

namespace host_testing {

// The rectangle of `child` in the client coordinates of its parent.
RECT ChildRectInParent(HWND child);

// The largest size a new overlapped window gets: Windows limits it to the screen plus the frame
// (the maximum tracking size); the headless system does not limit it.
struct WindowSize {
  LONG width;
  LONG height;
};
WindowSize LargestTopLevelWindow();

inline bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace host_testing

#endif  // HOST_TESTING_WINDOW_GEOMETRY_H_
