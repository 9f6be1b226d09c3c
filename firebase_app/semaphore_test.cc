/*
 * Checks that a semaphore counts its posts: from zero, two posts let exactly two non-blocking
 * waits succeed.
 */
#include "firebase_app/semaphore.h"

#include <gtest/gtest.h>

namespace firebase {
namespace {

TEST(SemaphoreTest, PostedTwiceLetsTwoWaitsThrough) {
  Semaphore semaphore(0);
  semaphore.Post();
  semaphore.Post();
  EXPECT_TRUE(semaphore.TryWait());
  EXPECT_TRUE(semaphore.TryWait());
  EXPECT_FALSE(semaphore.TryWait());
}

}  // namespace
}  // namespace firebase
