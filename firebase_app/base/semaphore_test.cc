#include "firebase_app/base/semaphore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace firebase {
namespace {

// Generous limit for a wait that should succeed; a passing run does not use it up.
constexpr uint32_t kMustHappenMs = 10000;

TEST(SemaphoreTest, PostedTwiceLetsTwoWaitsThrough) {
  Semaphore semaphore(0);
  semaphore.Post();
  semaphore.Post();
  semaphore.Wait();
  semaphore.Wait();
  EXPECT_FALSE(semaphore.TryWait());
}

TEST(SemaphoreTest, ZeroTimeLimitBehavesAsTryWait) {
  Semaphore semaphore(1);
  // Takes the single initial unit, so both later calls find zero and fail at once.
  EXPECT_TRUE(semaphore.TimedWait(0));
  EXPECT_FALSE(semaphore.TimedWait(0));
  EXPECT_FALSE(semaphore.TryWait());
}

TEST(SemaphoreTest, TimedWaitWithoutPostFailsAfterTheLimit) {
  Semaphore semaphore(0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(semaphore.TimedWait(300));
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // The lower bound is strict, while the upper one is loose enough for a slow machine.
  EXPECT_GE(elapsed, std::chrono::milliseconds(300));
  EXPECT_LT(elapsed, std::chrono::seconds(10));
}

TEST(SemaphoreTest, WaitsEndWhenAnotherThreadPosts) {
  // The post may come before or after the wait starts; the count keeps it either way.
  for (uint32_t limit : {kMustHappenMs, Semaphore::kNoTimeLimit}) {
    Semaphore semaphore(0);
    std::thread poster([&semaphore] { semaphore.Post(); });
    EXPECT_TRUE(semaphore.TimedWait(limit)) << "limit " << limit;
    poster.join();
  }
  Semaphore semaphore(0);
  std::thread poster([&semaphore] { semaphore.Post(); });
  semaphore.Wait();
  poster.join();
  // One post pays for exactly one wait, so nothing may be left.
  EXPECT_FALSE(semaphore.TryWait());
}

// A wait that gave up leaves the queue of waiting threads: a later post goes to a thread still
// waiting or, with none, raises the count.
TEST(SemaphoreTest, AWaitThatTimedOutTakesNoLaterPost) {
  Semaphore semaphore(0);
  std::thread([&semaphore] { EXPECT_FALSE(semaphore.TimedWait(20)); }).join();
  semaphore.Post();
  EXPECT_TRUE(semaphore.TryWait());

  std::thread patient([&semaphore] { EXPECT_TRUE(semaphore.TimedWait(kMustHappenMs)); });
  std::thread([&semaphore] { EXPECT_FALSE(semaphore.TimedWait(20)); }).join();
  semaphore.Post();
  patient.join();
  EXPECT_FALSE(semaphore.TryWait());
}

// A count above the maximum would overflow (UndefinedBehaviorSanitizer catches that); a negative
// initial count is taken as zero.
TEST(SemaphoreTest, CountStaysWithinZeroAndTheMaximum) {
  Semaphore full(Semaphore::kMaxCount);
  full.Post();
  EXPECT_TRUE(full.TryWait());

  Semaphore negative(-5);
  EXPECT_FALSE(negative.TryWait());
  negative.Post();
  EXPECT_TRUE(negative.TryWait());
}

}  // namespace
}  // namespace firebase
