// Loggers over the logging facility of log.h.
//
// SystemLogger stands for the process-wide threshold and sink; each Firebase app has a Logger of
// its own whose level filters first, before the message goes to its parent (normally the system
// logger), which filters again with its own level.
//
// Thread-safety: any thread may log through any logger and change its level (atomically).
// Ownership: a Logger does not own its parent, which must outlive it; the system logger is never
// destroyed, so it always does.

#ifndef FIREBASE_APP_BASE_LOGGER_H_
#define FIREBASE_APP_BASE_LOGGER_H_

#include <atomic>
#include <cstdarg>

#include "firebase_app/base/log.h"

namespace firebase {

class LoggerBase {
 public:
  virtual ~LoggerBase() = default;

  virtual void SetLogLevel(LogLevel level) = 0;
  virtual LogLevel GetLogLevel() const = 0;

  // Drops the message if `level` is below GetLogLevel(); otherwise hands it to WriteMessageV.
  void LogMessageV(LogLevel level, const char* format, va_list args) const;
  void LogMessage(LogLevel level, const char* format, ...) const FIREBASE_PRINTF_FORMAT(3, 4);

  // LogMessage with the levels debug, info, warning, error and assert. No verbose variant.
  void LogDebug(const char* format, ...) const FIREBASE_PRINTF_FORMAT(2, 3);
  void LogInfo(const char* format, ...) const FIREBASE_PRINTF_FORMAT(2, 3);
  void LogWarning(const char* format, ...) const FIREBASE_PRINTF_FORMAT(2, 3);
  void LogError(const char* format, ...) const FIREBASE_PRINTF_FORMAT(2, 3);
  void LogAssert(const char* format, ...) const FIREBASE_PRINTF_FORMAT(2, 3);

 protected:
  constexpr LoggerBase() = default;

  // Writes a message that passed this logger's filter.
  virtual void WriteMessageV(LogLevel level, const char* format, va_list args) const = 0;
};

// The process-wide logger: its level is the threshold of log.h (LogSetLevel / LogGetLevel) and it
// writes through the free LogMessageV. Use the one instance, SystemLogger::Get().
class SystemLogger : public LoggerBase {
 public:
  constexpr SystemLogger() = default;

  // The process-wide instance; constant-initialised and never destroyed.
  static SystemLogger& Get();

  void SetLogLevel(LogLevel level) override;
  LogLevel GetLogLevel() const override;

 protected:
  void WriteMessageV(LogLevel level, const char* format, va_list args) const override;
};

// A logger with a level of its own (initially kLogLevelVerbose, dropping nothing) in front of a
// parent logger.
class Logger : public LoggerBase {
 public:
  // `parent` is not owned and must outlive this logger.
  explicit Logger(const LoggerBase* parent, LogLevel level = kLogLevelVerbose)
      : parent_(parent), level_(level) {}

  void SetLogLevel(LogLevel level) override;
  LogLevel GetLogLevel() const override;

 protected:
  // Passes the message to the parent's LogMessageV, so the parent filters too.
  void WriteMessageV(LogLevel level, const char* format, va_list args) const override;

 private:
  const LoggerBase* const parent_;
  std::atomic<LogLevel> level_;
};

}  // namespace firebase

#endif  // FIREBASE_APP_BASE_LOGGER_H_
