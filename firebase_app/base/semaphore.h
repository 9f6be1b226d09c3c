// firebase::Semaphore: a counting semaphore for cross-thread hand-offs that wait for a result.
//
// The count lies between 0 and kMaxCount; a Post at the maximum has no effect and reports nothing.
// Any thread may Post or wait. Where a semaphore is shared by a waiter and a poster that may
// finish in either order, hold it by std::shared_ptr.

#ifndef FIREBASE_APP_BASE_SEMAPHORE_H_
#define FIREBASE_APP_BASE_SEMAPHORE_H_

#include <cstdint>

namespace firebase {

class Semaphore {
 public:
  static constexpr int kMaxCount = 2147483647;
  // A TimedWait limit meaning "wait for ever".
  static constexpr uint32_t kNoTimeLimit = 0xFFFFFFFF;

  // `initial_count` outside 0..kMaxCount is clamped into that range.
  explicit Semaphore(int initial_count);
  ~Semaphore();

  Semaphore(const Semaphore&) = delete;
  Semaphore& operator=(const Semaphore&) = delete;

  // Hands the post to the thread that has waited longest if any waits (the count stays zero),
  // else raises the count by one.
  void Post();

  // Waits without a time limit until the count is above zero, then lowers it by one.
  void Wait() { TimedWait(kNoTimeLimit); }

  // Lowers the count and returns true if it is above zero; returns false at once otherwise.
  bool TryWait() { return TimedWait(0); }

  // Waits at most `milliseconds` (kNoTimeLimit: no limit) for the count to rise above zero.
  // Returns true only when the semaphore was obtained (and its count lowered).
  bool TimedWait(uint32_t milliseconds);

 private:
  static constexpr int ClampCount(int count) {
    return count < 0 ? 0 : count;  // every int is at most kMaxCount
  }

  void* handle_;  // The kernel object (Windows) or its emulation (POSIX); owned.
};

}  // namespace firebase

#endif  // FIREBASE_APP_BASE_SEMAPHORE_H_
