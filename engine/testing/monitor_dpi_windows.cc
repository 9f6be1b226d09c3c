/*
 * Ignores the DPI and returns false, so callers know nothing changed.
 */
#include "engine/testing/monitor_dpi.h"

namespace engine_testing {

bool SetMonitorDpiForTesting(unsigned) { return false; }

}  // namespace engine_testing
