// Test helper: records every log message while alive, in place of the default sink (so assert
// messages do not end the process). Install one per test, on the test's thread; messages may
// arrive from worker threads (heartbeat, scheduler) while the test reads them, so reads are
// locked. The previous sink and threshold come back on destruction.
#ifndef FIREBASE_APP_TESTING_LOG_RECORDER_H_
#define FIREBASE_APP_TESTING_LOG_RECORDER_H_

#include <mutex>
#include <string>
#include <vector>

#include "firebase_app/base/log.h"

namespace firebase {

class LogRecorder {
 public:
  struct Line {
    LogLevel level;
    std::string message;
  };

  explicit LogRecorder(LogLevel threshold = kLogLevelVerbose);
  ~LogRecorder();
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  std::vector<Line> lines() const;
  // The messages alone, in order.
  std::vector<std::string> messages() const;
  // The messages of exactly `level`, in order.
  std::vector<std::string> messages(LogLevel level) const;
  void Clear();

 private:
  static void Record(LogLevel level, const char* message, void* recorder);

  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  LogLevel previous_threshold_;
  LogCallback previous_callback_;
  void* previous_data_ = nullptr;
};

}  // namespace firebase

#endif  // FIREBASE_APP_TESTING_LOG_RECORDER_H_
