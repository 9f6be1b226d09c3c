#include "firebase_app/mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "firebase_app/semaphore.h"

namespace firebase {
namespace {

// Generous bound for "this must happen" waits; never reached when the code is right.
constexpr uint32_t kLongWaitMs = 10000;

// Tries to take `mutex` on another thread; returns true if that succeeded (releasing it again on
// that thread), false if the other thread was still blocked after a short grace period. A blocked
// thread is released by the caller, which must then call the returned joiner.
class ContendingThread {
 public:
  explicit ContendingThread(Mutex& mutex)
      : thread_([this, &mutex] {
          mutex.Acquire();
          acquired_.Post();
          done_.Wait();
          mutex.Release();
        }) {}
  ~ContendingThread() {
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
  ContendingThread other(mutex);
  mutex.Release();
  mutex.Release();
  EXPECT_FALSE(other.AcquiredWithin(50));
  mutex.Release();
  EXPECT_TRUE(other.AcquiredWithin(kLongWaitMs));
}

}  // namespace
}  // namespace firebase
