#ifndef HOST_LOG_FILE_SETUP_H_
#define HOST_LOG_FILE_SETUP_H_

#include <string>

// The program's log file, for a start without a console to write to (from the desktop or a
// shortcut, with no debugger): the engine's lines and the Firebase app core's log lines are
// appended to it (see FlutterDesktopOpenLogFile), besides going where they always go. An engine
// that keeps no log file (flutter::OpenEngineLogFile) leaves the program without one.

// The log file's path in UTF-8: the value of TAVROLIN_LOG_FILE when set (set but empty: none),
// else "<local application data>/Tavrolin/logs/tavrolin.log"; empty (none) when the local
// application-data folder cannot be found.
std::string LogFilePath();

// Opens the log file at LogFilePath(), writes the run's first line there, which tells runs that
// share the file apart ("INFO: Tavrolin <version> started: process <id>; command line: <the
// process's command line>; working folder: <folder>"), and copies the app core's log lines there
// (the sink stays the default one otherwise: standard output and debugger output). Main thread,
// at start-up.
void StartLogFile();

// Writes the run's last line to the log file, when one is open ("INFO: Tavrolin process <id>
// exits with code <exit_code>"), and returns `exit_code`. Main thread, as the entry returns.
int EndLogFile(int exit_code);

#endif  // HOST_LOG_FILE_SETUP_H_
