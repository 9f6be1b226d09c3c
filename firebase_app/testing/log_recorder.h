// Test helper: while alive, records every log message in place of the installed sink (so assert
// messages do not end the process), and every text the default sink sends to the debugger
// output. The previous sink, threshold and debugger output come back on destruction.
//
// Install one per test, on the test's thread (the debugger output has one process-wide hook).
// Messages may arrive from worker threads (heartbeat, scheduler) while the test reads them, so
// reads are locked. A test of the default sink puts it back with LogSetCallback(nullptr, nullptr)
// and reads what it wrote with `debugger_output()`.
#ifndef FIREBASE_APP_TESTING_LOG_RECORDER_H_
#define FIREBASE_APP_TESTING_LOG_RECORDER_H_

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "firebase_app/base/log.h"

namespace firebase {

class LogRecorder {
 public:
  using Line = std::pair<LogLevel, std::string>;

  // Sets the process-wide threshold to `threshold` (`LogGetLevel()` keeps the current one).
  explicit LogRecorder(LogLevel threshold = kLogLevelVerbose);
  ~LogRecorder();
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  // Every recorded message with its level, in order.
  std::vector<Line> lines() const;
  // The messages alone, in order.
  std::vector<std::string> messages() const;
  // The messages of exactly `level`, in order.
  std::vector<std::string> messages(LogLevel level) const;
  // The texts sent to the debugger output, in order.
  std::vector<std::string> debugger_output() const;
  // Forgets the messages and the debugger output recorded so far.
  void Clear();

  // The recording sink, for a test that installs it itself: appends to the LogRecorder
  // `recorder`.
  static void Record(LogLevel level, const char* message, void* recorder);

 private:
  static void RecordDebuggerOutput(const char* text);

  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  std::vector<std::string> debugger_output_;
  LogLevel previous_threshold_;
  LogCallback previous_callback_;
  void* previous_data_ = nullptr;
};

}  // namespace firebase

#endif  // FIREBASE_APP_TESTING_LOG_RECORDER_H_
