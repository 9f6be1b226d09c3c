// HandOverSemaphore: the POSIX stand-in for a Windows semaphore, behind both the app core's
// Mutex (a semaphore of maximum count one, with an owner on top in recursive mode) and its
// Semaphore. Windows builds use the kernel objects themselves.
//
// Like the kernel object, a post made while threads wait is handed to the thread that has waited
// longest: the count stays zero and that thread returns, whether or not it has run yet. So a
// thread that posts and waits again at once queues behind the waiters instead of taking its own
// post back, and cannot keep them waiting for ever, however many processors it has to itself.
// Waits are served in the order they began.
//
// The count and a "threads wait" flag share one atomic word: a post or a wait that finds nobody
// waiting is one compare-and-swap; only waiting, and posting to a waiter, take the internal lock.
//
// Thread-safety: every operation may be called from any thread. Destroying the object while a
// thread waits on it is undefined, as closing a handle that is being waited on is.

#ifndef FIREBASE_APP_BASE_HAND_OVER_SEMAPHORE_H_
#define FIREBASE_APP_BASE_HAND_OVER_SEMAPHORE_H_

#include <pthread.h>

#include <atomic>
#include <cstdint>

namespace firebase {
namespace detail {

class HandOverSemaphore {
 public:
  // A Wait limit meaning "wait for ever".
  static constexpr uint32_t kNoTimeLimit = 0xFFFFFFFF;
  // The highest count the state word holds.
  static constexpr uint32_t kLargestMaxCount = 0x7FFFFFFF;

  // `initial_count` and `max_count` are at most kLargestMaxCount, `max_count` at least 1 and
  // `initial_count` at most `max_count`.
  HandOverSemaphore(uint32_t initial_count, uint32_t max_count);
  ~HandOverSemaphore();

  HandOverSemaphore(const HandOverSemaphore&) = delete;
  HandOverSemaphore& operator=(const HandOverSemaphore&) = delete;

  // Waits at most `milliseconds` (kNoTimeLimit: no limit; 0: not at all) until the count is above
  // zero and no earlier wait is still waiting, then lowers it by one; or until a post is handed to
  // this wait. Returns true only when the semaphore was obtained. False without a time limit
  // means that a wait of the platform failed.
  bool Wait(uint32_t milliseconds);

  // Hands the post to the longest-waiting thread if any waits; else raises the count by one,
  // unless it is at the maximum, when nothing happens.
  void Post();

 private:
  struct Waiter;

  // Lowers the count if it is above zero; never waits.
  bool TryTake();
  bool WaitQueued(uint32_t milliseconds);
  // Returns false, doing nothing, when nobody waits after all.
  bool HandToFirstWaiter();
  void Unlink(Waiter* waiter);

  // Set while threads wait; the count is then zero.
  static constexpr uint32_t kWaitersFlag = 0x80000000;

  const uint32_t max_count_;
  // The count (bits 0-30) and kWaitersFlag. While the flag is set, the word changes only under
  // mutex_.
  std::atomic<uint32_t> state_;
  pthread_mutex_t mutex_;
  // The waiting threads, longest-waiting first: nodes on their own stacks. Protected by mutex_.
  Waiter* first_ = nullptr;
  Waiter* last_ = nullptr;
};

}  // namespace detail
}  // namespace firebase

#endif  // FIREBASE_APP_BASE_HAND_OVER_SEMAPHORE_H_
