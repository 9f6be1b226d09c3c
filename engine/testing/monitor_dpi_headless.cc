/*
 * Passes the DPI to the headless window system and reports success.
 */
#include "engine/testing/monitor_dpi.h"
#include "win32/headless_settings.h"

namespace engine_testing {

bool SetMonitorDpiForTesting(unsigned dpi) {
  win32::SetMonitorDpi(dpi);
  return true;
}

}  // namespace engine_testing
