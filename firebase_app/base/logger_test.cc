/*
 * Checks how a Logger's own level combines with its parent's and with the process-wide threshold.
 * Messages enter at a Logger and are compared with what reaches the recorder at the far end, so a
 * missing line means that some link dropped it.
 */
#include "firebase_app/base/logger.h"

#include <gtest/gtest.h>

#include <vector>

#include "firebase_app/testing/log_recorder.h"

namespace firebase {
namespace {

using Line = LogRecorder::Line;

// Each test starts with the process's threshold and records every message that passes it.
class LoggerTest : public testing::Test {
 protected:
  LogRecorder log_{LogGetLevel()};
};

TEST_F(LoggerTest, OwnLevelFiltersBeforeTheThreshold) {
  // Opens the threshold fully, so that only the logger itself can drop the warning.
  LogSetLevel(kLogLevelVerbose);
  Logger logger(&SystemLogger::Get(), kLogLevelError);
  logger.LogWarning("dropped by the logger");
  logger.LogError("error %d", 1);
  EXPECT_EQ(log_.lines(), (std::vector<Line>{{kLogLevelError, "error 1"}}));
}

TEST_F(LoggerTest, ThresholdStillFiltersAVerboseLogger) {
  // The default level lets everything through, so debug and verbose are stopped by the info
  // threshold instead.
  Logger logger(&SystemLogger::Get());
  EXPECT_EQ(logger.GetLogLevel(), kLogLevelVerbose);
  logger.LogDebug("dropped by the threshold");
  logger.LogMessage(kLogLevelVerbose, "dropped too");
  logger.LogInfo("info");
  logger.LogAssert("assert");
  EXPECT_EQ(log_.lines(),
            (std::vector<Line>{{kLogLevelInfo, "info"}, {kLogLevelAssert, "assert"}}));
}

TEST_F(LoggerTest, EveryLoggerInAChainFilters) {
  LogSetLevel(kLogLevelVerbose);
  Logger parent(&SystemLogger::Get(), kLogLevelWarning);
  Logger child(&parent);
  child.LogInfo("dropped by the parent");
  child.LogWarning("warning");
  // The parent would accept an error, so its absence shows that the child's raised level applies
  // first.
  child.SetLogLevel(kLogLevelAssert);
  child.LogError("dropped by the child");
  EXPECT_EQ(log_.lines(), (std::vector<Line>{{kLogLevelWarning, "warning"}}));
}

// Set through one interface and read through the other, in both directions, so a separately stored
// level would fail.
TEST_F(LoggerTest, SystemLoggerLevelIsTheThreshold) {
  SystemLogger::Get().SetLogLevel(kLogLevelError);
  EXPECT_EQ(LogGetLevel(), kLogLevelError);
  LogSetLevel(kLogLevelDebug);
  EXPECT_EQ(SystemLogger::Get().GetLogLevel(), kLogLevelDebug);
}

}  // namespace
}  // namespace firebase
