#include "firebase_app/base/log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/thread_annotations.h"
#include "firebase_app/base/debug_output.h"
#include "firebase_app/base/mutex.h"
#include "firebase_app/base/no_destructor.h"

namespace firebase {
namespace {

// The message, the NUL, and one byte never written (the limit vsnprintf is given is one less).
constexpr size_t kMessageBufferSize = kMaxLogMessageLength + 2;
constexpr size_t kDebuggerBufferSize = 1024;

constexpr const char* kLogLevelPrefixes[] = {
    "VERBOSE: ", "DEBUG: ", "INFO: ", "WARNING: ", "ERROR: ", "ASSERT: ",
};

// Read and written without the log lock; atomics keep concurrent readers well-defined.
std::atomic<LogLevel> g_log_level{kLogLevelInfo};
std::atomic<LogCallback> g_log_callback{DefaultLogCallback};
std::atomic<void*> g_log_callback_data{nullptr};

// The log lock: made on first use (so also for a message logged during static initialisation)
// and never destroyed. It guards g_message_buffer and the call of the sink.
Mutex& LogMutex() {
  static NoDestructor<Mutex> mutex(Mutex::kModeRecursive);
  return *mutex;
}
char g_message_buffer[kMessageBufferSize] TAVROLIN_GUARDED_BY(LogMutex());

// The debugger-output lock, guarding g_debugger_buffer.
Mutex& DebuggerOutputMutex() {
  static NoDestructor<Mutex> mutex(Mutex::kModeRecursive);
  return *mutex;
}
char g_debugger_buffer[kDebuggerBufferSize] TAVROLIN_GUARDED_BY(DebuggerOutputMutex());

void WritePlatformLogF(LogLevel level, const char* format, ...) FIREBASE_PRINTF_FORMAT(2, 3);
void WritePlatformLogF(LogLevel level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  WritePlatformLog(level, format, args);
  va_end(args);
}

}  // namespace

void LogMessageV(LogLevel level, const char* format, va_list args) {
  MutexLock lock(LogMutex());
  if (level < LogGetLevel()) return;
  // A limit of 511 bytes with the NUL: at most 510 characters survive.
  vsnprintf(g_message_buffer, kMessageBufferSize - 1, format, args);
  LogCallback callback = g_log_callback.load(std::memory_order_acquire);
  callback(level, g_message_buffer, g_log_callback_data.load(std::memory_order_acquire));
}

void LogMessage(LogLevel level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  LogMessageV(level, format, args);
  va_end(args);
}

#define FIREBASE_DEFINE_LOG_FUNCTION(name, level) \
  void name(const char* format, ...) {            \
    va_list args;                                 \
    va_start(args, format);                       \
    LogMessageV(level, format, args);             \
    va_end(args);                                 \
  }
FIREBASE_DEFINE_LOG_FUNCTION(LogDebug, kLogLevelDebug)
FIREBASE_DEFINE_LOG_FUNCTION(LogInfo, kLogLevelInfo)
FIREBASE_DEFINE_LOG_FUNCTION(LogWarning, kLogLevelWarning)
FIREBASE_DEFINE_LOG_FUNCTION(LogError, kLogLevelError)
FIREBASE_DEFINE_LOG_FUNCTION(LogAssert, kLogLevelAssert)
#undef FIREBASE_DEFINE_LOG_FUNCTION

// Levels outside the table (any int is a LogLevel) get no prefix rather than a stray read.
const char* LogLevelPrefix(LogLevel level) {
  constexpr int kLevelCount = sizeof(kLogLevelPrefixes) / sizeof(kLogLevelPrefixes[0]);
  return level >= 0 && level < kLevelCount ? kLogLevelPrefixes[level] : "";
}

void LogSetLevel(LogLevel level) { g_log_level.store(level, std::memory_order_relaxed); }

LogLevel LogGetLevel() { return g_log_level.load(std::memory_order_relaxed); }

void LogSetCallback(LogCallback callback, void* callback_data) {
  g_log_callback.store(callback != nullptr ? callback : DefaultLogCallback,
                       std::memory_order_release);
  g_log_callback_data.store(callback_data, std::memory_order_release);
}

LogCallback LogGetCallback(void** callback_data) {
  if (callback_data == nullptr) {
    LogAssert("callback_data");
  } else {
    *callback_data = g_log_callback_data.load(std::memory_order_acquire);
  }
  return g_log_callback.load(std::memory_order_acquire);
}

void DefaultLogCallback(LogLevel level, const char* message, void* /*callback_data*/) {
  WritePlatformLogF(level, "%s", message);
  if (level == kLogLevelAssert) {
    // abort() does not flush stdio; without this a piped log would lose the assertion line.
    fflush(stdout);
    abort();
  }
}

void WritePlatformLog(LogLevel level, const char* format, va_list args) {
  const char* prefix = LogLevelPrefix(level);
  va_list debugger_args;
  va_copy(debugger_args, args);

  printf("%s", prefix);
  vfprintf(stdout, format, args);
  printf("\n");

  {
    MutexLock lock(DebuggerOutputMutex());
    const size_t prefix_length = strlen(prefix);
    memcpy(g_debugger_buffer, prefix, prefix_length);
    // Prefix and message together keep at most 1022 characters.
    vsnprintf(g_debugger_buffer + prefix_length, kDebuggerBufferSize - 1 - prefix_length, format,
              debugger_args);
    g_debugger_buffer[kDebuggerBufferSize - 1] = '\0';
    WriteDebuggerOutput(g_debugger_buffer);
  }
  va_end(debugger_args);
}

}  // namespace firebase
