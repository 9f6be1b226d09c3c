/*
 * Exercises the process-wide log functions: level filtering, message length, callback replacement,
 * locking, and the two outputs of the default sink. A case typically adjusts the level or
 * callback, logs, and compares what the fixture's recorder collected. Level and callback belong to
 * the whole process, so a change made inside a case affects every later log call in it. Cases on
 * the default sink either switch to it or call it directly, and read its debugger copy from the
 * same recorder.
 */
#include "firebase_app/base/log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "firebase_app/base/debug_output.h"
#include "firebase_app/testing/log_recorder.h"

namespace firebase {
namespace {

using Line = LogRecorder::Line;

// Each test starts with the process's threshold and records through `log_`; tests of the default
// sink put it back and read the debugger output from `log_`.
class LogTest : public testing::Test {
 protected:
  // After this call lines() gains nothing more, because the recorder is no longer the callback;
  // debugger_output() still fills.
  static void UseDefaultSink() { LogSetCallback(nullptr, nullptr); }

  // The argument is evaluated before the recorder is constructed, so it is the level in force at
  // that moment.
  LogRecorder log_{LogGetLevel()};
};

// The verbose and debug calls lie below info and leave no line; the other four arrive formatted
// and in call order.
TEST_F(LogTest, DefaultThresholdPassesInfoAndAbove) {
  EXPECT_EQ(LogGetLevel(), kLogLevelInfo);
  LogMessage(kLogLevelVerbose, "verbose %d", 0);
  LogDebug("debug %d", 1);
  LogInfo("info %d", 2);
  LogWarning("warning %d", 3);
  LogError("error %d", 4);
  LogAssert("assert %d", 5);
  EXPECT_EQ(log_.lines(), (std::vector<Line>{{kLogLevelInfo, "info 2"},
                                             {kLogLevelWarning, "warning 3"},
                                             {kLogLevelError, "error 4"},
                                             {kLogLevelAssert, "assert 5"}}));
}

TEST_F(LogTest, ThresholdAcceptsAnyLevel) {
  LogSetLevel(kLogLevelVerbose);
  LogMessage(kLogLevelVerbose, "verbose");
  // Six is above kLogLevelAssert, so even an assert is dropped. The value must read back as given,
  // not clamped to a named level.
  LogSetLevel(static_cast<LogLevel>(6));
  EXPECT_EQ(LogGetLevel(), 6);
  LogAssert("dropped");
  EXPECT_EQ(log_.lines(), (std::vector<Line>{{kLogLevelVerbose, "verbose"}}));
}

// Of 600 characters the first 510 arrive. The one-element vector also shows that the remaining 90
// are not delivered as a second message.
TEST_F(LogTest, MessagesAreCutTo510Characters) {
  const std::string long_text(600, 'x');
  LogInfo("%s", long_text.c_str());
  EXPECT_EQ(log_.messages(), std::vector<std::string>{long_text.substr(0, 510)});
}

TEST_F(LogTest, CallbackDataReachesTheCallbackAndNullRestoresTheDefault) {
  // Only the address matters, as a marker to compare with; the value is never read.
  int data;
  LogSetCallback(&LogRecorder::Record, &log_);
  void* stored = nullptr;
  EXPECT_EQ(LogGetCallback(&stored), &LogRecorder::Record);
  EXPECT_EQ(stored, &log_);

  // The data pointer is kept even with a null callback, so the getter reports DefaultLogCallback
  // together with &data.
  LogSetCallback(nullptr, &data);
  EXPECT_EQ(LogGetCallback(&stored), &DefaultLogCallback);
  EXPECT_EQ(stored, &data);
}

// The getter still returns the callback after logging the assertion. That works here because the
// recorder returns from an assert, whereas the default sink ends the process.
TEST_F(LogTest, GetCallbackWithoutSlotReportsAnAssertion) {
  EXPECT_EQ(LogGetCallback(nullptr), &LogRecorder::Record);
  EXPECT_EQ(log_.lines(), (std::vector<Line>{{kLogLevelAssert, "callback_data"}}));
}

// The sink runs under the recursive log lock: logging from inside it must not deadlock, and the
// inner message is delivered before the outer call returns.
TEST_F(LogTest, CallbackThatLogsOnTheSameThreadDoesNotDeadlock) {
  // A lambda converts to a plain function pointer only if it captures nothing, so it reaches the
  // local vector through this static pointer.
  static std::vector<std::string>* seen;
  std::vector<std::string> messages;
  seen = &messages;
  LogSetCallback(
      [](LogLevel level, const char* message, void*) {
        seen->push_back(message);
        // Only an error logs again. The nested warning re-enters this lambda and stops there, so
        // the recursion is one level deep.
        if (level == kLogLevelError) LogWarning("nested in %s", "error");
      },
      nullptr);
  LogError("outer");
  EXPECT_EQ(messages, (std::vector<std::string>{"outer", "nested in error"}));
}

// The log lock serialises the sink: it touches plain data without a lock of its own, which
// ThreadSanitizer would report if two calls overlapped.
TEST_F(LogTest, CallbacksFromManyThreadsNeverOverlap) {
  static int calls;
  // The static keeps its value between runs in one process, so a repeated run needs this reset.
  calls = 0;
  LogSetCallback([](LogLevel, const char*, void*) { ++calls; }, nullptr);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 200; ++i) LogInfo("message %d", i);
    });
  }
  // All threads must be joined before calls is read; 4 threads with 200 messages each give 800.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(calls, 800);
}

TEST_F(LogTest, DefaultSinkWritesStandardOutputAndDebuggerOutput) {
  UseDefaultSink();
  testing::internal::CaptureStdout();
  LogWarning("disk %s", "full");
  // Standard output gets a trailing newline, the debugger copy does not.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "WARNING: disk full\n");
  EXPECT_EQ(log_.debugger_output(), std::vector<std::string>{"WARNING: disk full"});
}

// Level 9 has no prefix, so its message is written bare. Assert is left out of the table because
// the default sink ends the process on it.
TEST_F(LogTest, DefaultSinkPrefixesEveryLevel) {
  const struct {
    LogLevel level;
    const char* line;
  } kCases[] = {
      {kLogLevelVerbose, "VERBOSE: m"}, {kLogLevelDebug, "DEBUG: m"},
      {kLogLevelInfo, "INFO: m"},       {kLogLevelWarning, "WARNING: m"},
      {kLogLevelError, "ERROR: m"},     {static_cast<LogLevel>(9), "m"},
  };
  UseDefaultSink();
  LogSetLevel(kLogLevelVerbose);
  for (const auto& test_case : kCases) {
    // Drops the previous level's debugger line, so that the comparison below sees exactly one
    // entry.
    log_.Clear();
    testing::internal::CaptureStdout();
    LogMessage(test_case.level, "m");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(test_case.line) + "\n");
    EXPECT_EQ(log_.debugger_output(), std::vector<std::string>{test_case.line});
  }
}

TEST_F(LogTest, DebuggerCopyIsCutTo1022CharactersWithThePrefix) {
  const std::string long_text(2000, 'y');
  testing::internal::CaptureStdout();
  // Calling the sink directly bypasses the 510-character cut of the log functions, which would
  // keep a text this long from reaching it.
  DefaultLogCallback(kLogLevelError, long_text.c_str(), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR: " + long_text + "\n");
  // The prefix "ERROR: " takes 7 of the 1022 characters, leaving 1015 of the text. Standard output
  // above carries all 2000.
  EXPECT_EQ(log_.debugger_output(),
            std::vector<std::string>{"ERROR: " + long_text.substr(0, 1022 - 7)});
}

TEST_F(LogTest, AssertThroughTheDefaultSinkEndsTheProcessAfterWriting) {
  // The threadsafe style runs the death statement in a freshly started copy of the test program
  // instead of continuing in a bare fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  UseDefaultSink();
  // The debugger copy goes to standard error, where the death test looks for it.
  EXPECT_DEATH(
      {
        SetDebuggerOutputSinkForTesting([](const char* text) { fprintf(stderr, "[%s]", text); });
        LogAssert("app != nullptr");
      },
      "\\[ASSERT: app != nullptr\\]");
}

TEST_F(LogTest, AssertAboveTheThresholdDoesNotEndTheProcess) {
  UseDefaultSink();
  LogSetLevel(static_cast<LogLevel>(6));
  // The threshold is checked before the sink is called, so the process survives; reaching the next
  // line is part of the check.
  LogAssert("dropped");
  EXPECT_TRUE(log_.debugger_output().empty());
}

}  // namespace
}  // namespace firebase
