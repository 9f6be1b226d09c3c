/*
 * Derives the geometry from window rectangles alone, as windows here have no frame.
 */
#include <limits>

#include "host/testing/window_geometry.h"

namespace host_testing {

RECT ChildRectInParent(HWND child) {
  RECT rect{};
  RECT parent{};
  if (!GetWindowRect(child, &rect) || !GetWindowRect(GetParent(child), &parent)) return RECT{};
  // With the parent at 10, 10, a child at 15, 30 gives left 5 and top 20.
  return RECT{rect.left - parent.left, rect.top - parent.top, rect.right - parent.left,
              rect.bottom - parent.top};
}

WindowSize LargestTopLevelWindow() {
  return WindowSize{std::numeric_limits<LONG>::max(), std::numeric_limits<LONG>::max()};
}

}  // namespace host_testing
