#ifndef HOST_LOG_FILE_SETUP_H_
#define HOST_LOG_FILE_SETUP_H_

#include <string>

// The program's log file, for a start without a console to write to (from the desktop or a
// shortcut, with no debugger): the engine's lines and the Firebase app core's log lines are
// appended to it (see FlutterDesktopOpenLogFile), besides going where they always go. An engine
// that keeps no log file (flutter::OpenEngineLogFile) leaves the program without one. Its path:
// the value of TAVROLIN_LOG_FILE when set (set but empty: none), else "<local application
// data>/Tavrolin/logs/tavrolin.log" (none when that folder cannot be found).

// Opens the log file, writes the run's first line there, which tells runs that
// share the file apart ("INFO: Tavrolin <version> started: process <id>; command line: <the
// process's command line>; working folder: <folder>"), and copies the app core's log lines there
// (the sink stays the default one otherwise: standard output and debugger output). Returns the
// path of the file it opened; empty when none is kept (none chosen, an engine that keeps none, or
// a path that cannot be opened, such as a folder), so that the user is never pointed to a file
// that is not there. Main thread, at start-up.
std::string StartLogFile();

// Writes the run's last line to the log file, when one is open ("INFO: Tavrolin process <id>
// exits with code <exit_code>"), and returns `exit_code`. Main thread, as the entry returns.
int EndLogFile(int exit_code);

#endif  // HOST_LOG_FILE_SETUP_H_
