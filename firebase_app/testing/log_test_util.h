// Test fixture that records what reaches the log sink and the debugger output, and restores the
// process-wide logging state afterwards.

#ifndef FIREBASE_APP_TESTING_LOG_TEST_UTIL_H_
#define FIREBASE_APP_TESTING_LOG_TEST_UTIL_H_

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "firebase_app/base/debug_output_posix.h"
#include "firebase_app/base/log.h"

namespace firebase {

class LogTest : public testing::Test {
 protected:
  using Message = std::pair<LogLevel, std::string>;

  LogTest() {
    saved_callback_ = LogGetCallback(&saved_callback_data_);
    saved_level_ = LogGetLevel();
    debugger_output().clear();
    SetDebuggerOutputSinkForTesting([](const char* text) { debugger_output().push_back(text); });
  }
  ~LogTest() override {
    LogSetCallback(saved_callback_, saved_callback_data_);
    LogSetLevel(saved_level_);
    SetDebuggerOutputSinkForTesting(nullptr);
  }

  // Installs a sink that appends every message to messages_.
  void RecordMessages() { LogSetCallback(Record, &messages_); }

  static void Record(LogLevel level, const char* message, void* callback_data) {
    static_cast<std::vector<Message>*>(callback_data)->emplace_back(level, message);
  }

  static std::vector<std::string>& debugger_output() {
    static std::vector<std::string> output;
    return output;
  }

  std::vector<Message> messages_;

 private:
  LogCallback saved_callback_;
  void* saved_callback_data_ = nullptr;
  LogLevel saved_level_;
};

}  // namespace firebase

#endif  // FIREBASE_APP_TESTING_LOG_TEST_UTIL_H_
