/*
 * Checks that a Logger built on the system logger starts at the verbose level.
 */
#include "firebase_app/logger.h"

#include <gtest/gtest.h>

namespace firebase {
namespace {

TEST(LoggerTest, StartsVerbose) {
  Logger logger(&SystemLogger::Get());
  EXPECT_EQ(logger.GetLogLevel(), kLogLevelVerbose);
}

}  // namespace
}  // namespace firebase
