// The engine's one output path: every line the engine writes for a person (its own errors, the
// application module's log and log_error lines, the program's error lines given to
// FlutterDesktopWriteErrorLines) goes through WriteOutputLine or WriteOutputLines, which write it
// to the standard output or error stream and copy it to the process's log file once the program
// opened one; the program's own log lines (FlutterDesktopWriteLogLine) join them there. Only the
// log file's reports of its own failures skip the copy (WriteConsoleLine). Any thread.
#ifndef ENGINE_CONSOLE_AND_LOG_LINES_H_
#define ENGINE_CONSOLE_AND_LOG_LINES_H_

#include <string>
#include <string_view>

namespace engine {

enum class OutputStream {
  kStandardOutput,  // Copied to the log file as "INFO: <text>".
  kStandardError,   // Copied to the log file as "ERROR: <text>".
};

// Writes `text` and an end of line to `stream`, flushed, and copies it to the log file.
void WriteOutputLine(OutputStream stream, const std::string& text);

// Writes `lines` (one or more lines, each ended by "\n"; an end is added to a last line that
// lacks one) to `stream` as they are, in one piece, flushed, and copies each line to the log
// file. Nothing for empty `lines`.
void WriteOutputLines(OutputStream stream, std::string_view lines);

// Writes `text` and an end of line to `stream`, flushed, and nowhere else: for the log file's
// reports of its own failures, which it makes under its own lock and could not take anyway.
void WriteConsoleLine(OutputStream stream, const std::string& text);

// Flushes what the standard streams buffered, so that later lines go wherever the process has
// rebound them since.
void FlushOutputStreams();

// From now on the log file is the one at `path` (UTF-8; see LogFile). The first call counts;
// later ones, and an empty path, change nothing.
void OpenLogFile(const std::string& path);

// Appends `line` (with its level, such as "WARNING: ...") to the log file, if one is open.
void AppendToLogFile(const std::string& line);

// Whether a log file is open and not given up after a failure (see LogFile).
bool LogFileIsKept();

}  // namespace engine

#endif  // ENGINE_CONSOLE_AND_LOG_LINES_H_
