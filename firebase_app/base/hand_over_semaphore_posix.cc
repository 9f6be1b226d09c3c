#include <errno.h>
#include <time.h>

#include "firebase_app/base/hand_over_semaphore.h"

namespace firebase {
namespace detail {
namespace {

// The monotonic time `milliseconds` from now, so that timed waits ignore changes of the wall
// clock.
timespec DeadlineAfter(uint32_t milliseconds) {
  timespec deadline;
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += milliseconds / 1000;
  deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000L;
  }
  return deadline;
}

}  // namespace

// One waiting thread. Its fields are protected by the semaphore's mutex_.
struct HandOverSemaphore::Waiter {
  Waiter() {
    pthread_condattr_t attributes;
    pthread_condattr_init(&attributes);
    pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
    pthread_cond_init(&handed_over, &attributes);
    pthread_condattr_destroy(&attributes);
  }
  ~Waiter() { pthread_cond_destroy(&handed_over); }

  pthread_cond_t handed_over;  // Signalled when obtained turns true.
  bool obtained = false;       // A post was handed to this thread.
  Waiter* previous = nullptr;
  Waiter* next = nullptr;
};

HandOverSemaphore::HandOverSemaphore(uint32_t initial_count, uint32_t max_count)
    : max_count_(max_count), state_(initial_count) {
  pthread_mutex_init(&mutex_, nullptr);
}

HandOverSemaphore::~HandOverSemaphore() { pthread_mutex_destroy(&mutex_); }

bool HandOverSemaphore::Wait(uint32_t milliseconds) {
  if (TryTake()) return true;
  return milliseconds != 0 && WaitQueued(milliseconds);
}

void HandOverSemaphore::Post() {
  for (;;) {
    uint32_t state = state_.load(std::memory_order_relaxed);
    while ((state & kWaitersFlag) == 0) {
      if (state == max_count_) return;
      if (state_.compare_exchange_weak(state, state + 1, std::memory_order_release,
                                       std::memory_order_relaxed)) {
        return;
      }
    }
    if (HandToFirstWaiter()) return;
    // The last waiter gave up in the meantime: post again, as to nobody.
  }
}

bool HandOverSemaphore::TryTake() {
  // A count above zero means nobody waits (the flag is clear).
  uint32_t state = state_.load(std::memory_order_relaxed);
  while (state != 0 && (state & kWaitersFlag) == 0) {
    if (state_.compare_exchange_weak(state, state - 1, std::memory_order_acquire,
                                     std::memory_order_relaxed)) {
      return true;
    }
  }
  return false;
}

bool HandOverSemaphore::WaitQueued(uint32_t milliseconds) {
  const bool unlimited = milliseconds == kNoTimeLimit;
  timespec deadline{};
  if (!unlimited) deadline = DeadlineAfter(milliseconds);
  if (pthread_mutex_lock(&mutex_) != 0) return false;
  // Under mutex_ the flag can only be set here, so once the count is zero and the flag set, no
  // post can slip past this thread without handing itself over.
  uint32_t state = state_.load(std::memory_order_relaxed);
  while ((state & kWaitersFlag) == 0) {
    const uint32_t next = state == 0 ? kWaitersFlag : state - 1;
    if (state_.compare_exchange_weak(state, next, std::memory_order_acquire,
                                     std::memory_order_relaxed)) {
      if (state == 0) break;
      pthread_mutex_unlock(&mutex_);  // took the count after all
      return true;
    }
  }
  Waiter self;
  self.previous = last_;
  (last_ != nullptr ? last_->next : first_) = &self;
  last_ = &self;
  int result = 0;
  while (!self.obtained && result == 0) {
    result = unlimited ? pthread_cond_wait(&self.handed_over, &mutex_)
                       : pthread_cond_timedwait(&self.handed_over, &mutex_, &deadline);
  }
  // A post may have been handed over just as the time ran out: then it counts.
  const bool obtained = self.obtained;
  if (!obtained) Unlink(&self);
  pthread_mutex_unlock(&mutex_);
  return obtained;
}

bool HandOverSemaphore::HandToFirstWaiter() {
  if (pthread_mutex_lock(&mutex_) != 0) return true;  // the post is lost, as a failed one is
  Waiter* const first = first_;
  if (first != nullptr) {
    Unlink(first);
    first->obtained = true;
    pthread_cond_signal(&first->handed_over);
  }
  pthread_mutex_unlock(&mutex_);
  return first != nullptr;
}

void HandOverSemaphore::Unlink(Waiter* waiter) {
  (waiter->previous != nullptr ? waiter->previous->next : first_) = waiter->next;
  (waiter->next != nullptr ? waiter->next->previous : last_) = waiter->previous;
  waiter->previous = waiter->next = nullptr;
  // Nobody waits any more, and the count stays zero.
  if (first_ == nullptr) state_.store(0, std::memory_order_relaxed);
}

}  // namespace detail
}  // namespace firebase
