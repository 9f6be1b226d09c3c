#include <windows.h>

#include "firebase_app/base/semaphore.h"

namespace firebase {

Semaphore::Semaphore(int initial_count)
    : handle_(CreateSemaphoreW(nullptr, ClampCount(initial_count), kMaxCount, nullptr)) {}

Semaphore::~Semaphore() { CloseHandle(handle_); }

// At the maximum count ReleaseSemaphore fails and leaves the count unchanged, which is the
// contract: nothing happens and nothing is reported.
void Semaphore::Post() { ReleaseSemaphore(handle_, 1, nullptr); }

// INFINITE is kNoTimeLimit.
bool Semaphore::TimedWait(uint32_t milliseconds) {
  return WaitForSingleObject(handle_, milliseconds) == WAIT_OBJECT_0;
}

}  // namespace firebase
