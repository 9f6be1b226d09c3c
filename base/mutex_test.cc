#include "base/mutex.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "base/testing/check_recorder.h"

namespace tavrolin {
namespace {

#ifdef NDEBUG
constexpr int kFailureIfChecked = 0;  // Release builds check nothing.
#else
constexpr int kFailureIfChecked = 1;
#endif

// Runs `body` on `count` threads at once and waits for them.
template <typename Body>
void OnThreads(int count, Body body) {
  std::vector<std::thread> threads;
  for (int i = 0; i < count; ++i) threads.emplace_back(body);
  for (std::thread& thread : threads) thread.join();
}

// A lock that does not exclude loses increments (and ThreadSanitizer reports the race).
TEST(MutexTest, LocksExcludeEachOther) {
  constexpr int kThreads = 4;
  constexpr int kIncrements = 10000;
  Mutex mutex;
  SharedMutex shared;
  int under_mutex = 0;
  int under_writer = 0;
  OnThreads(kThreads, [&] {
    for (int i = 0; i < kIncrements; ++i) {
      {
        MutexLock lock(mutex);
        ++under_mutex;
      }
      WriterMutexLock lock(shared);
      ++under_writer;
    }
  });
  EXPECT_EQ(under_mutex, kThreads * kIncrements);
  EXPECT_EQ(under_writer, kThreads * kIncrements);
}

// If readers excluded each other, the second reader would wait for ever.
TEST(MutexTest, ReadersShareTheLock) {
  SharedMutex mutex;
  ReaderMutexLock held(mutex);
  bool read = false;
  std::thread([&] {
    ReaderMutexLock lock(mutex);
    read = true;
  }).join();
  EXPECT_TRUE(read);
}

TEST(MutexTest, AssertHeldFailsUnlessTheCallingThreadHoldsTheLock) {
  CheckRecorder recorder;
  Mutex mutex;
  {
    MutexLock lock(mutex);
    mutex.AssertHeld();
    EXPECT_EQ(recorder.failures(), 0);
    std::thread([&mutex]() TAVROLIN_NO_THREAD_SAFETY_ANALYSIS {  // Asserts what is false.
      mutex.AssertHeld();
    })
        .join();
    EXPECT_EQ(recorder.failures(), kFailureIfChecked);
  }
  mutex.AssertHeld();
  EXPECT_EQ(recorder.failures(), 2 * kFailureIfChecked);
}

// After a wait the waiter holds the lock again, as AssertHeld knows.
TEST(CondVarTest, WaitReturnsHoldingTheLockOnceNotified) {
  CheckRecorder recorder;
  Mutex mutex;
  CondVar changed;
  bool ready = false;
  std::thread notifier([&] {
    MutexLock lock(mutex);
    ready = true;
    changed.NotifyAll();
  });
  {
    MutexLock lock(mutex);
    while (!ready) changed.Wait(mutex);
    mutex.AssertHeld();
  }
  notifier.join();
  EXPECT_EQ(recorder.failures(), 0);
}

TEST(CondVarTest, WaitUntilAPassedDeadlineTimesOutHoldingTheLock) {
  CheckRecorder recorder;
  Mutex mutex;
  CondVar changed;
  MutexLock lock(mutex);
  EXPECT_FALSE(changed.WaitUntil(mutex, std::chrono::steady_clock::now()));
  mutex.AssertHeld();
  EXPECT_EQ(recorder.failures(), 0);
}

}  // namespace
}  // namespace tavrolin
