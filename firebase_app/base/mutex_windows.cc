#include <windows.h>

#include "firebase_app/base/log.h"
#include "firebase_app/base/mutex.h"

namespace firebase {

// Recursive mode: an unnamed mutex object, not initially owned. Non-recursive mode: an unnamed
// semaphore with initial and maximum count one.
Mutex::Mutex(Mode mode)
    : handle_((mode & kModeRecursive) ? CreateMutexW(nullptr, FALSE, nullptr)
                                      : CreateSemaphoreW(nullptr, 1, 1, nullptr)),
      mode_(mode) {}

Mutex::~Mutex() { CloseHandle(handle_); }

void Mutex::Acquire() {
  const DWORD ret = WaitForSingleObject(handle_, INFINITE);
  if (ret != WAIT_OBJECT_0) LogAssert("%s", kAcquireFailedAssertion);
}

void Mutex::Release() {
  if (mode_ & kModeRecursive) {
    ReleaseMutex(handle_);
  } else {
    ReleaseSemaphore(handle_, 1, nullptr);
  }
}

}  // namespace firebase
