#include "firebase_app/base/hand_over_semaphore.h"
#include "firebase_app/base/semaphore.h"

namespace firebase {
namespace {

static_assert(Semaphore::kMaxCount == detail::HandOverSemaphore::kLargestMaxCount);
static_assert(Semaphore::kNoTimeLimit == detail::HandOverSemaphore::kNoTimeLimit);

detail::HandOverSemaphore* Object(void* handle) {
  return static_cast<detail::HandOverSemaphore*>(handle);
}

}  // namespace

Semaphore::Semaphore(int initial_count)
    : handle_(new detail::HandOverSemaphore(ClampCount(initial_count), kMaxCount)) {}

Semaphore::~Semaphore() { delete Object(handle_); }

void Semaphore::Post() { Object(handle_)->Post(); }

bool Semaphore::TimedWait(uint32_t milliseconds) { return Object(handle_)->Wait(milliseconds); }

}  // namespace firebase
