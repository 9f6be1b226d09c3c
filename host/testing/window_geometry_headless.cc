#include "host/testing/window_geometry.h"
#include "win32/headless_settings.h"

namespace host_testing {

RECT ChildRectInParent(HWND child) {
  RECT rect{};
  RECT parent{};
  if (!GetWindowRect(child, &rect) || !GetWindowRect(GetParent(child), &parent)) return RECT{};
  // With the parent at 10, 10, a child at 15, 30 gives left 5 and top 20.
  return RECT{rect.left - parent.left, rect.top - parent.top, rect.right - parent.left,
              rect.bottom - parent.top};
}

bool SetWorkAreaForTesting(const RECT& work_area) {
  win32::SetMonitorWorkArea(work_area);
  return true;
}

}  // namespace host_testing
