#include <atomic>
#include <cstdint>
#include <thread>

#include "firebase_app/base/hand_over_semaphore.h"
#include "firebase_app/base/log.h"
#include "firebase_app/base/mutex.h"

namespace firebase {
namespace {

// Reproduces the Windows kernel object behind each mode over a semaphore of maximum count one
// that, as the kernel objects do, hands a release to the thread that has waited longest:
//  - recursive: a mutex object; the owner and its acquire count sit on top of the semaphore, and
//    only the owner releases.
//  - non-recursive: the semaphore itself, held by no one in particular, so any thread may release
//    and a holder that acquires again waits for ever.
class LockObject {
 public:
  explicit LockObject(bool recursive) : recursive_(recursive) {}

  // Returns false if a wait failed; the lock is then not held.
  bool Acquire() {
    if (!recursive_) return free_.Wait(detail::HandOverSemaphore::kNoTimeLimit);
    const std::thread::id self = std::this_thread::get_id();
    // Only this thread itself can have stored its own id.
    if (owner_.load(std::memory_order_relaxed) == self) {
      ++depth_;
      return true;
    }
    if (!free_.Wait(detail::HandOverSemaphore::kNoTimeLimit)) return false;
    owner_.store(self, std::memory_order_relaxed);
    depth_ = 1;
    return true;
  }

  void Release() {
    if (recursive_) {
      if (owner_.load(std::memory_order_relaxed) != std::this_thread::get_id()) return;
      if (--depth_ > 0) return;
      owner_.store(std::thread::id(), std::memory_order_relaxed);
    }
    free_.Post();
  }

 private:
  const bool recursive_;
  detail::HandOverSemaphore free_{1, 1};  // Count 1 while the lock is free.
  // Recursive mode: the holding thread (none while free), and its acquires, touched only by it.
  std::atomic<std::thread::id> owner_{};
  uint64_t depth_ = 0;
};

LockObject* Object(void* handle) { return static_cast<LockObject*>(handle); }

}  // namespace

Mutex::Mutex(Mode mode) : handle_(nullptr), mode_(mode) {
  handle_ = new LockObject(mode_ & kModeRecursive);
}

Mutex::~Mutex() { delete Object(handle_); }

void Mutex::Acquire() {
  if (!Object(handle_)->Acquire()) LogAssert("%s", kAcquireFailedAssertion);
}

void Mutex::Release() { Object(handle_)->Release(); }

}  // namespace firebase
