// Test helper: while alive, records every log message (all levels, the sink does not end the
// process on assertions) and restores the previous sink and threshold when destroyed.
#ifndef FIREBASE_APP_LOG_CAPTURE_TEST_UTIL_H_
#define FIREBASE_APP_LOG_CAPTURE_TEST_UTIL_H_

#include <string>
#include <utility>
#include <vector>

#include "firebase_app/log.h"

namespace firebase {

class LogCapture {
 public:
  using Line = std::pair<LogLevel, std::string>;

  LogCapture() : previous_level_(LogGetLevel()) {
    previous_callback_ = LogGetCallback(&previous_data_);
    LogSetCallback(&LogCapture::Record, this);
    LogSetLevel(kLogLevelVerbose);
  }
  ~LogCapture() {
    LogSetCallback(previous_callback_, previous_data_);
    LogSetLevel(previous_level_);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }
  void clear() { lines_.clear(); }

 private:
  static void Record(LogLevel level, const char* message, void* data) {
    static_cast<LogCapture*>(data)->lines_.emplace_back(level, message);
  }

  LogLevel previous_level_;
  LogCallback previous_callback_ = nullptr;
  void* previous_data_ = nullptr;
  std::vector<Line> lines_;
};

}  // namespace firebase

#endif  // FIREBASE_APP_LOG_CAPTURE_TEST_UTIL_H_
