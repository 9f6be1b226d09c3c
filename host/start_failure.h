#ifndef HOST_START_FAILURE_H_
#define HOST_START_FAILURE_H_

#include <windows.h>

#include <string>

// What a user reads when the start fails because the top-level window, or the engine's view in
// it, could not be created: what failed, why as far as the system says, and what to do.

// Writes the message to the standard error stream and, as an error line, to the log file when
// one is kept; in a desktop start, where neither is seen, a message box shows it too, with the
// log file's path when one is kept, until the user dismisses it. `window_created`: whether the
// native window exists (then the engine's view failed, and the lines before this one say why);
// `system_error`: GetLastError() right after the failed creation; `log_file`: the one
// StartLogFile opened (empty: none). Main thread.
void ReportStartFailure(bool window_created, DWORD system_error, bool desktop_start,
                        const std::string& log_file);

#endif  // HOST_START_FAILURE_H_
