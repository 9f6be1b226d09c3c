/*
 * Implements the semaphore as a count guarded by a pthread mutex, with a condition variable to
 * wake waiters. The public methods forward through an opaque handle to the object that the
 * constructor allocates and the destructor deletes. Unlimited, timed and immediate waits share one
 * loop and differ only in how it may end.
 */
#include <pthread.h>
#include <time.h>

#include <cstdint>

#include "firebase_app/base/semaphore.h"

namespace firebase {
namespace {

// A counting semaphore with the Windows semaphore's maximum, over a pthread mutex and a condition
// variable on the monotonic clock (so that timed waits ignore changes of the wall clock).
class SemaphoreObject {
 public:
  explicit SemaphoreObject(int initial_count) : count_(initial_count) {
    pthread_mutex_init(&mutex_, nullptr);
    pthread_condattr_t attributes;
    pthread_condattr_init(&attributes);
    // Must be the clock that DeadlineAfter reads, or the absolute deadlines would be meaningless.
    pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
    pthread_cond_init(&posted_, &attributes);
    pthread_condattr_destroy(&attributes);
  }
  ~SemaphoreObject() {
    pthread_cond_destroy(&posted_);
    pthread_mutex_destroy(&mutex_);
  }

  void Post() {
    if (pthread_mutex_lock(&mutex_) != 0) return;
    if (count_ < Semaphore::kMaxCount) {
      ++count_;
      pthread_cond_signal(&posted_);
    }
    pthread_mutex_unlock(&mutex_);
  }

  bool Wait(uint32_t milliseconds) {
    const bool unlimited = milliseconds == Semaphore::kNoTimeLimit;
    // Fixed before locking, so time spent getting the mutex counts towards the limit. An unlimited
    // wait ignores it.
    const timespec deadline = DeadlineAfter(milliseconds);
    if (pthread_mutex_lock(&mutex_) != 0) return false;
    int result = 0;
    // Rechecks the count after each wake-up, which may be spurious or lose the unit to another
    // waiter. A timeout or error makes result non-zero and ends the loop.
    while (count_ == 0 && result == 0) {
      result = unlimited ? pthread_cond_wait(&posted_, &mutex_)
                         : pthread_cond_timedwait(&posted_, &mutex_, &deadline);
    }
    // Decided by the count, not by result, so a Post that lands just as the wait times out is
    // still taken.
    const bool obtained = count_ > 0;
    if (obtained) --count_;
    pthread_mutex_unlock(&mutex_);
    return obtained;
  }

 private:
  static timespec DeadlineAfter(uint32_t milliseconds) {
    timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += milliseconds / 1000;
    deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
    // With 700000000 ns on the clock, 1500 ms gives 1200000000 ns, which becomes one more second
    // and 200000000 ns. Both parts are below a second, so one carry suffices.
    if (deadline.tv_nsec >= 1000000000L) {
      deadline.tv_sec += 1;
      deadline.tv_nsec -= 1000000000L;
    }
    return deadline;
  }

  pthread_mutex_t mutex_;
  pthread_cond_t posted_;  // Signalled by each Post that raised the count.
  int count_;              // Protected by mutex_; 0..kMaxCount.
};

SemaphoreObject* Object(void* handle) { return static_cast<SemaphoreObject*>(handle); }

}  // namespace

Semaphore::Semaphore(int initial_count) : handle_(new SemaphoreObject(ClampCount(initial_count))) {}

Semaphore::~Semaphore() { delete Object(handle_); }

void Semaphore::Post() { Object(handle_)->Post(); }

bool Semaphore::TimedWait(uint32_t milliseconds) { return Object(handle_)->Wait(milliseconds); }

}  // namespace firebase
