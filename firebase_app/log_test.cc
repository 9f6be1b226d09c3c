/*
 * Checks that the log threshold is info when nothing sets it.
 */
#include "firebase_app/log.h"

#include <gtest/gtest.h>

namespace firebase {
namespace {

TEST(LogTest, DefaultThresholdIsInfo) { EXPECT_EQ(LogGetLevel(), kLogLevelInfo); }

}  // namespace
}  // namespace firebase
