#ifndef ENGINE_OUTPUT_H_
#define ENGINE_OUTPUT_H_

#include <string>

namespace engine {

// The engine's output lines (its own errors, the application module's log and log_error lines)
// and the process's log file, which a copy of every such line, and of the lines the program gives
// to FlutterDesktopWriteLogLine, goes to once the program opened it. Any thread.

enum class OutputStream {
  kStandardOutput,  // Copied to the log file as "INFO: <text>".
  kStandardError,   // Copied to the log file as "ERROR: <text>".
};

// Writes `text` and an end of line to `stream`, flushed, and copies it to the log file.
void WriteOutputLine(OutputStream stream, const std::string& text);

// From now on the log file is the one at `path` (UTF-8; see LogFile). The first call counts;
// later ones, and an empty path, change nothing.
void OpenLogFile(const std::string& path);

// Appends `line` (with its level, such as "WARNING: ...") to the log file, if one is open.
void AppendToLogFile(const std::string& line);

// Whether a log file is open and not given up after a failure (see LogFile).
bool LogFileIsKept();

}  // namespace engine

#endif  // ENGINE_OUTPUT_H_
