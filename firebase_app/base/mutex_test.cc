#include "firebase_app/base/mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "base/thread_annotations.h"
#include "firebase_app/base/semaphore.h"

namespace firebase {
namespace {

// Bound for waits that must succeed; reached only when the code is wrong.
constexpr uint32_t kMustHappenMs = 10000;
// Grace period for checking that something does not happen; a correct lock never lets it.
constexpr uint32_t kMustNotHappenMs = 50;

// These tests hold a lock recursively and release it on threads that never acquired it: the
// contract under test, which the lock analysis cannot model, so they lock through these two.
void AcquireUnchecked(Mutex& mutex) TAVROLIN_NO_THREAD_SAFETY_ANALYSIS { mutex.Acquire(); }
void ReleaseUnchecked(Mutex& mutex) TAVROLIN_NO_THREAD_SAFETY_ANALYSIS { mutex.Release(); }

// A thread that acquires `mutex` as soon as it starts and holds it until the object is
// destroyed. Every test releases the mutex so that the thread gets it before the end.
class Contender {
 public:
  explicit Contender(Mutex& mutex)
      : thread_([this, &mutex] {
          AcquireUnchecked(mutex);
          acquired_.Post();
          done_.Wait();
          ReleaseUnchecked(mutex);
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

// Checks that `mutex`, acquired by this thread, is held exactly once: another thread waits for it
// until one release, which lets that thread have it.
void ExpectHeldOnceUntilReleased(Mutex& mutex) {
  Contender other(mutex);
  EXPECT_FALSE(other.AcquiredWithin(kMustNotHappenMs));
  ReleaseUnchecked(mutex);
  EXPECT_TRUE(other.AcquiredWithin(kMustHappenMs));
}

TEST(MutexTest, RecursiveHeldThreeTimesBlocksOthersUntilReleasedThreeTimes) {
  Mutex mutex;  // recursive by default
  AcquireUnchecked(mutex);
  AcquireUnchecked(mutex);
  AcquireUnchecked(mutex);
  Contender other(mutex);
  ReleaseUnchecked(mutex);
  ReleaseUnchecked(mutex);
  EXPECT_FALSE(other.AcquiredWithin(kMustNotHappenMs));
  ReleaseUnchecked(mutex);
  EXPECT_TRUE(other.AcquiredWithin(kMustHappenMs));
}

TEST(MutexTest, RecursiveReleaseByAnotherThreadChangesNothing) {
  Mutex mutex(Mutex::kModeRecursive);
  AcquireUnchecked(mutex);
  std::thread([&mutex] { ReleaseUnchecked(mutex); }).join();
  ExpectHeldOnceUntilReleased(mutex);
}

TEST(MutexTest, RecursiveReleaseWhenNotHeldChangesNothing) {
  Mutex mutex(Mutex::kModeRecursive);
  ReleaseUnchecked(mutex);
  AcquireUnchecked(mutex);
  ExpectHeldOnceUntilReleased(mutex);
}

// The holder's second acquire blocks; a release by another thread (here: the test thread) frees
// the lock for it.
TEST(MutexTest, NonRecursiveBlocksItsHolderUntilAnotherThreadReleases) {
  Mutex mutex(Mutex::kModeNonRecursive);
  Semaphore first_acquired(0);
  Semaphore second_acquired(0);
  std::thread holder([&] {
    AcquireUnchecked(mutex);
    first_acquired.Post();
    AcquireUnchecked(mutex);
    second_acquired.Post();
    ReleaseUnchecked(mutex);
  });
  ASSERT_TRUE(first_acquired.TimedWait(kMustHappenMs));
  EXPECT_FALSE(second_acquired.TimedWait(kMustNotHappenMs));
  ReleaseUnchecked(mutex);
  EXPECT_TRUE(second_acquired.TimedWait(kMustHappenMs));
  holder.join();
}

TEST(MutexTest, NonRecursiveReleasedByAnotherThreadCanBeAcquiredAnywhere) {
  Mutex mutex(Mutex::kModeNonRecursive);
  AcquireUnchecked(mutex);
  std::thread([&mutex] { ReleaseUnchecked(mutex); }).join();
  AcquireUnchecked(mutex);  // would never return if the release had not counted
  ReleaseUnchecked(mutex);
  Contender other(mutex);
  EXPECT_TRUE(other.AcquiredWithin(kMustHappenMs));
}

TEST(MutexTest, NonRecursiveCountNeverExceedsOne) {
  Mutex mutex(Mutex::kModeNonRecursive);
  ReleaseUnchecked(mutex);
  ReleaseUnchecked(mutex);
  AcquireUnchecked(mutex);
  ExpectHeldOnceUntilReleased(mutex);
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

// A lock of the app core as the hand-over test takes and gives it.
struct LockKind {
  const char* name;
  std::function<void()> take;
  std::function<void()> give;
};

// A thread that takes `lock`, holds it for a while, gives it and takes it again at once, round
// after round, until told to stop or kMostRounds have passed.
class Hog {
 public:
  static constexpr int kMostRounds = 100;

  explicit Hog(const LockKind& lock)
      : thread_([this, &lock] {
          for (int round = 1; round <= kMostRounds && !stop_; ++round) {
            lock.take();
            rounds_.store(round);
            if (round == 1) started_.Post();
            // Sleeping while holding the lock is the long callback of a repeating request.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            lock.give();
          }
        }) {}
  ~Hog() {
    stop_ = true;
    thread_.join();
  }

  bool StartedWithin(uint32_t milliseconds) { return started_.TimedWait(milliseconds); }
  int rounds() const { return rounds_.load(); }
  void Stop() { stop_ = true; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<int> rounds_{0};
  Semaphore started_{0};
  std::thread thread_;
};

// A lock released while another thread waits for it goes to that thread, even when the releasing
// thread takes it again at once and has a processor to itself; a lock that lets the releaser take
// it first keeps the waiter out round after round. The waiter may start its wait a round or two
// late (it is not seen queued, and may lose its processor just before), hence "a few".
TEST(MutexTest, ReleaseHandsTheLockToTheWaitingThread) {
  constexpr int kFewRounds = 3;
  Mutex recursive(Mutex::kModeRecursive);
  Mutex non_recursive(Mutex::kModeNonRecursive);
  Semaphore semaphore(1);
  const LockKind kinds[] = {
      {"recursive Mutex", [&] { AcquireUnchecked(recursive); },
       [&] { ReleaseUnchecked(recursive); }},
      {"non-recursive Mutex", [&] { AcquireUnchecked(non_recursive); },
       [&] { ReleaseUnchecked(non_recursive); }},
      {"Semaphore", [&] { semaphore.Wait(); }, [&] { semaphore.Post(); }},
  };
  for (const LockKind& kind : kinds) {
    Hog hog(kind);
    ASSERT_TRUE(hog.StartedWithin(kMustHappenMs)) << kind.name;
    const int rounds_before = hog.rounds();
    kind.take();
    const int rounds_waited = hog.rounds() - rounds_before;
    hog.Stop();
    kind.give();
    EXPECT_LE(rounds_waited, kFewRounds) << kind.name;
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
