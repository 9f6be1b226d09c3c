#include "firebase_app/base/logger.h"

#include <gtest/gtest.h>

#include <vector>

#include "firebase_app/testing/log_test_util.h"

namespace firebase {
namespace {

using LoggerTest = LogTest;

TEST_F(LoggerTest, OwnLevelFiltersBeforeTheThreshold) {
  RecordMessages();
  LogSetLevel(kLogLevelVerbose);
  Logger logger(&SystemLogger::Get(), kLogLevelError);
  logger.LogWarning("dropped by the logger");
  logger.LogError("error %d", 1);
  EXPECT_EQ(messages_, (std::vector<Message>{{kLogLevelError, "error 1"}}));
}

TEST_F(LoggerTest, ThresholdStillFiltersAVerboseLogger) {
  RecordMessages();
  Logger logger(&SystemLogger::Get());
  EXPECT_EQ(logger.GetLogLevel(), kLogLevelVerbose);
  logger.LogDebug("dropped by the threshold");
  logger.LogMessage(kLogLevelVerbose, "dropped too");
  logger.LogInfo("info");
  logger.LogAssert("assert");
  EXPECT_EQ(messages_,
            (std::vector<Message>{{kLogLevelInfo, "info"}, {kLogLevelAssert, "assert"}}));
}

TEST_F(LoggerTest, EveryLoggerInAChainFilters) {
  RecordMessages();
  LogSetLevel(kLogLevelVerbose);
  Logger parent(&SystemLogger::Get(), kLogLevelWarning);
  Logger child(&parent);
  child.LogInfo("dropped by the parent");
  child.LogWarning("warning");
  child.SetLogLevel(kLogLevelAssert);
  child.LogError("dropped by the child");
  EXPECT_EQ(messages_, (std::vector<Message>{{kLogLevelWarning, "warning"}}));
}

TEST_F(LoggerTest, SystemLoggerLevelIsTheThreshold) {
  SystemLogger::Get().SetLogLevel(kLogLevelError);
  EXPECT_EQ(LogGetLevel(), kLogLevelError);
  LogSetLevel(kLogLevelDebug);
  EXPECT_EQ(SystemLogger::Get().GetLogLevel(), kLogLevelDebug);
}

}  // namespace
}  // namespace firebase
