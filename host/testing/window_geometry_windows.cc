#include "host/testing/window_geometry.h"

namespace host_testing {

RECT ChildRectInParent(HWND child) {
  RECT rect{};
  if (!GetWindowRect(child, &rect)) return RECT{};
  // The rectangle is converted as two points, its corners.
  MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

bool SetWorkAreaForTesting(const RECT&) { return false; }

}  // namespace host_testing
