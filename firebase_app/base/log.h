// The logging facility of the Firebase app core: six severities, one process-wide threshold and
// one replaceable sink that receives every message after formatting.
//
// Thread-safety: any thread may log. The log lock (recursive) serialises formatting into the shared
// 512-byte buffer and the call of the sink, so sinks are never entered concurrently, and a sink may
// log again on the same thread; the nested message reuses the buffer, so an outer sink must not
// read its message after such a call. The threshold and the sink are read and written without the
// lock (atomically). Nothing on the logging path allocates.
//
// Failure: the logging module reports nothing about itself; overlong messages are cut silently.

#ifndef FIREBASE_APP_BASE_LOG_H_
#define FIREBASE_APP_BASE_LOG_H_

#include <cstdarg>
#include <cstddef>

#if defined(__MINGW32__)
#define FIREBASE_PRINTF_FORMAT(format_index, first_arg) \
  __attribute__((format(gnu_printf, format_index, first_arg)))
#elif defined(__GNUC__)
#define FIREBASE_PRINTF_FORMAT(format_index, first_arg) \
  __attribute__((format(printf, format_index, first_arg)))
#else
#define FIREBASE_PRINTF_FORMAT(format_index, first_arg)
#endif

namespace firebase {

// The most characters of a message that reach the sink; the rest is cut.
constexpr size_t kMaxLogMessageLength = 510;

// The severity of a message; the value indexes the prefix table. Any int is a valid LogLevel
// (a threshold of 6 or more drops every message).
enum LogLevel : int {
  kLogLevelVerbose = 0,  // "VERBOSE: "
  kLogLevelDebug = 1,    // "DEBUG: "
  kLogLevelInfo = 2,     // "INFO: "
  kLogLevelWarning = 3,  // "WARNING: "
  kLogLevelError = 4,    // "ERROR: "
  kLogLevelAssert = 5,   // "ASSERT: "
};

// A log sink. `message` is NUL-terminated and valid only during the call; `callback_data` is the
// pointer given to LogSetCallback together with the sink.
typedef void (*LogCallback)(LogLevel level, const char* message, void* callback_data);

// Messages at fixed levels (debug, info, warning, error, assert). There is no verbose variant; use
// LogMessage(kLogLevelVerbose, ...).
void LogDebug(const char* format, ...) FIREBASE_PRINTF_FORMAT(1, 2);
void LogInfo(const char* format, ...) FIREBASE_PRINTF_FORMAT(1, 2);
void LogWarning(const char* format, ...) FIREBASE_PRINTF_FORMAT(1, 2);
void LogError(const char* format, ...) FIREBASE_PRINTF_FORMAT(1, 2);
void LogAssert(const char* format, ...) FIREBASE_PRINTF_FORMAT(1, 2);

void LogMessage(LogLevel level, const char* format, ...) FIREBASE_PRINTF_FORMAT(2, 3);

// Under the log lock: if `level` is at least the threshold, formats the message into the shared
// buffer (at most 510 characters; longer text is cut) and calls the current sink with it.
void LogMessageV(LogLevel level, const char* format, va_list args);

// The prefix of `level` in the table above ("INFO: ", ...); "" for a level outside it.
const char* LogLevelPrefix(LogLevel level);

// The threshold, initially kLogLevelInfo. Any value is accepted unchecked.
void LogSetLevel(LogLevel level);
LogLevel LogGetLevel();

// Installs `callback` as the sink; null reinstalls DefaultLogCallback. `callback_data` is stored
// unchanged in both cases.
void LogSetCallback(LogCallback callback, void* callback_data);

// Returns the current sink and stores its data into *callback_data. A null `callback_data` is
// reported with LogAssert("callback_data"); the current sink is still returned.
LogCallback LogGetCallback(void** callback_data);

// The default sink: WritePlatformLog(level, "%s", message), then, for kLogLevelAssert, ends the
// process with abort(). `callback_data` is ignored.
void DefaultLogCallback(LogLevel level, const char* message, void* callback_data);

// Writes the level's prefix, the message and "\n" to standard output (no lock of this module),
// then, under the debugger-output lock, the prefix and the message cut to 1022 characters in all,
// without a line end, to the debugger output (see debug_output.h).
void WritePlatformLog(LogLevel level, const char* format, va_list args);

}  // namespace firebase

#endif  // FIREBASE_APP_BASE_LOG_H_
