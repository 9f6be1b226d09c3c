#include "firebase_app/base/mutex.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "firebase_app/base/semaphore.h"

namespace firebase {
namespace {

// Bound for waits that must succeed; reached only when the code is wrong.
constexpr uint32_t kMustHappenMs = 10000;
// Grace period for checking that something does not happen; a correct lock never lets it.
constexpr uint32_t kMustNotHappenMs = 50;

// A thread that acquires `mutex` as soon as it starts and holds it until the object is
// destroyed. Every test releases the mutex so that the thread gets it before the end.
class Contender {
 public:
  explicit Contender(Mutex& mutex)
      : thread_([this, &mutex] {
          mutex.Acquire();
          acquired_.Post();
          done_.Wait();
          mutex.Release();
        }) {}
  ~Contender() {
    done_.Post();
    thread_.join();
  }

  bool AcquiredWithin(uint32_t milliseconds) { return acquired_.TimedWait(milliseconds); }

 private:
  Semaphore acquired_{0};
  Semaphore done_{0};
  std::thread thread_;
};

TEST(MutexTest, RecursiveHeldThreeTimesBlocksOthersUntilReleasedThreeTimes) {
  Mutex mutex;  // recursive by default
  mutex.Acquire();
  mutex.Acquire();
  mutex.Acquire();
  Contender other(mutex);
  mutex.Release();
  mutex.Release();
  EXPECT_FALSE(other.AcquiredWithin(kMustNotHappenMs));
  mutex.Release();
  EXPECT_TRUE(other.AcquiredWithin(kMustHappenMs));
}

TEST(MutexTest, RecursiveReleaseByAnotherThreadChangesNothing) {
  Mutex mutex(Mutex::kModeRecursive);
  mutex.Acquire();
  std::thread([&mutex] { mutex.Release(); }).join();
  Contender other(mutex);
  EXPECT_FALSE(other.AcquiredWithin(kMustNotHappenMs));
  mutex.Release();
  EXPECT_TRUE(other.AcquiredWithin(kMustHappenMs));
}

TEST(MutexTest, RecursiveReleaseWhenNotHeldChangesNothing) {
  Mutex mutex(Mutex::kModeRecursive);
  mutex.Release();
  mutex.Acquire();
  Contender other(mutex);
  EXPECT_FALSE(other.AcquiredWithin(kMustNotHappenMs));
  mutex.Release();
  EXPECT_TRUE(other.AcquiredWithin(kMustHappenMs));
}

// The holder's second acquire blocks; a release by another thread (here: the test thread) frees
// the lock for it.
TEST(MutexTest, NonRecursiveBlocksItsHolderUntilAnotherThreadReleases) {
  Mutex mutex(Mutex::kModeNonRecursive);
  Semaphore first_acquired(0);
  Semaphore second_acquired(0);
  std::thread holder([&] {
    mutex.Acquire();
    first_acquired.Post();
    mutex.Acquire();
    second_acquired.Post();
    mutex.Release();
  });
  ASSERT_TRUE(first_acquired.TimedWait(kMustHappenMs));
  EXPECT_FALSE(second_acquired.TimedWait(kMustNotHappenMs));
  mutex.Release();
  EXPECT_TRUE(second_acquired.TimedWait(kMustHappenMs));
  holder.join();
}

TEST(MutexTest, NonRecursiveReleasedByAnotherThreadCanBeAcquiredAnywhere) {
  Mutex mutex(Mutex::kModeNonRecursive);
  mutex.Acquire();
  std::thread([&mutex] { mutex.Release(); }).join();
  mutex.Acquire();  // would never return if the release had not counted
  mutex.Release();
  Contender other(mutex);
  EXPECT_TRUE(other.AcquiredWithin(kMustHappenMs));
}

TEST(MutexTest, NonRecursiveCountNeverExceedsOne) {
  Mutex mutex(Mutex::kModeNonRecursive);
  mutex.Release();
  mutex.Release();
  mutex.Acquire();
  Contender other(mutex);
  EXPECT_FALSE(other.AcquiredWithin(kMustNotHappenMs));
  mutex.Release();
  EXPECT_TRUE(other.AcquiredWithin(kMustHappenMs));
}

TEST(MutexTest, MutexLockReleasesWhenAnExceptionLeavesTheScope) {
  for (Mutex::Mode mode : {Mutex::kModeRecursive, Mutex::kModeNonRecursive}) {
    Mutex mutex(mode);
    try {
      MutexLock lock(mutex);
      throw std::runtime_error("leave the scope");
    } catch (const std::runtime_error&) {
    }
    Contender other(mutex);
    EXPECT_TRUE(other.AcquiredWithin(kMustHappenMs)) << "mode " << mode;
  }
}

// Many threads incrementing a plain counter under the lock: ThreadSanitizer reports a race if the
// lock does not order them, and the total shows lost updates.
TEST(MutexTest, SerialisesThreadsInBothModes) {
  for (Mutex::Mode mode : {Mutex::kModeRecursive, Mutex::kModeNonRecursive}) {
    Mutex mutex(mode);
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([&] {
        for (int i = 0; i < 1000; ++i) {
          MutexLock lock(mutex);
          ++counter;
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(counter, 4000) << "mode " << mode;
  }
}

}  // namespace
}  // namespace firebase
