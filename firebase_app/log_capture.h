// Test helper: records every log message while alive, in place of the default sink.
//
// Install one per test, on the test's thread. Messages may arrive from worker threads; reads are
// locked. The previous sink and threshold come back on destruction.
#ifndef FIREBASE_APP_LOG_CAPTURE_H_
#define FIREBASE_APP_LOG_CAPTURE_H_

#include <mutex>
#include <string>
#include <vector>

#include "firebase_app/log.h"

namespace firebase {

class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string message;
  };

  explicit LogCapture(LogLevel threshold = kLogLevelVerbose);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> lines() const;
  // The messages alone, in order.
  std::vector<std::string> messages() const;
  // The messages of exactly `level`, in order.
  std::vector<std::string> messages(LogLevel level) const;
  void Clear();

 private:
  static void Record(LogLevel level, const char* message, void* capture);

  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  LogLevel previous_threshold_;
  LogCallback previous_callback_;
  void* previous_data_ = nullptr;
};

}  // namespace firebase

#endif  // FIREBASE_APP_LOG_CAPTURE_H_
