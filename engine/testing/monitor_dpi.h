// Test helper: sets the DPI that the window system reports for the monitor. The headless window
// system (Linux) takes any value; on Windows the DPI is the user's display setting, which a test
// does not change, and the call returns false. Any thread may call.
#ifndef ENGINE_TESTING_MONITOR_DPI_H_
#define ENGINE_TESTING_MONITOR_DPI_H_

namespace engine_testing {

bool SetMonitorDpiForTesting(unsigned dpi);

}  // namespace engine_testing

#endif  // ENGINE_TESTING_MONITOR_DPI_H_
