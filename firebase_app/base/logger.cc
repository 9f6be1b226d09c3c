/*
 * Filters messages by level and passes them along a chain of loggers into the process-wide log.
 * The variadic methods pack their arguments into a va_list and go through LoggerBase::LogMessageV,
 * which compares levels and then calls the virtual WriteMessageV. Logger's override re-enters
 * LogMessageV on the parent, so each link filters again, while SystemLogger's override ends the
 * chain in the free function.
 */
#include "firebase_app/base/logger.h"

#include "firebase_app/base/no_destructor.h"

namespace firebase {
namespace {

NoDestructor<SystemLogger> g_system_logger;

}  // namespace

void LoggerBase::LogMessageV(LogLevel level, const char* format, va_list args) const {
  // A level equal to the logger's own passes.
  if (level < GetLogLevel()) return;
  WriteMessageV(level, format, args);
}

void LoggerBase::LogMessage(LogLevel level, const char* format, ...) const {
  va_list args;
  va_start(args, format);
  LogMessageV(level, format, args);
  va_end(args);
}

// C++ cannot forward "..." to another variadic function, so each generated method opens and closes
// its own va_list.
#define FIREBASE_DEFINE_LOGGER_METHOD(name, level)       \
  void LoggerBase::name(const char* format, ...) const { \
    va_list args;                                        \
    va_start(args, format);                              \
    LogMessageV(level, format, args);                    \
    va_end(args);                                        \
  }
FIREBASE_DEFINE_LOGGER_METHOD(LogDebug, kLogLevelDebug)
FIREBASE_DEFINE_LOGGER_METHOD(LogInfo, kLogLevelInfo)
FIREBASE_DEFINE_LOGGER_METHOD(LogWarning, kLogLevelWarning)
FIREBASE_DEFINE_LOGGER_METHOD(LogError, kLogLevelError)
FIREBASE_DEFINE_LOGGER_METHOD(LogAssert, kLogLevelAssert)
#undef FIREBASE_DEFINE_LOGGER_METHOD

SystemLogger& SystemLogger::Get() { return *g_system_logger; }

void SystemLogger::SetLogLevel(LogLevel level) { LogSetLevel(level); }

LogLevel SystemLogger::GetLogLevel() const { return LogGetLevel(); }

void SystemLogger::WriteMessageV(LogLevel level, const char* format, va_list args) const {
  // The namespace qualifier is essential: the bare name would find LoggerBase::LogMessageV, which
  // calls this method again without end.
  firebase::LogMessageV(level, format, args);
}

// Relaxed order is enough because the level publishes no other data.
void Logger::SetLogLevel(LogLevel level) { level_.store(level, std::memory_order_relaxed); }

LogLevel Logger::GetLogLevel() const { return level_.load(std::memory_order_relaxed); }

void Logger::WriteMessageV(LogLevel level, const char* format, va_list args) const {
  parent_->LogMessageV(level, format, args);
}

}  // namespace firebase
