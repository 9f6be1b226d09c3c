#include <pthread.h>

#include <cstdint>

#include "firebase_app/base/log.h"
#include "firebase_app/base/mutex.h"

namespace firebase {
namespace {

// Reproduces the Windows kernel object behind each mode with a pthread mutex and condition
// variable guarding a hold count:
//  - recursive: a mutex object; depth_ counts the owner's acquires, and only the owner releases.
//  - non-recursive: a semaphore of maximum count one; depth_ is 1 while held, by no one in
//    particular, so any thread may release and a holder that acquires again waits for ever.
class LockObject {
 public:
  explicit LockObject(bool recursive) : recursive_(recursive) {
    pthread_mutex_init(&mutex_, nullptr);
    pthread_cond_init(&released_, nullptr);
  }
  ~LockObject() {
    pthread_cond_destroy(&released_);
    pthread_mutex_destroy(&mutex_);
  }

  // Returns false if a wait failed; the lock is then not held.
  bool Acquire() {
    if (pthread_mutex_lock(&mutex_) != 0) return false;
    const pthread_t self = pthread_self();
    bool obtained = true;
    if (recursive_ && depth_ > 0 && pthread_equal(owner_, self)) {
      ++depth_;
    } else {
      while (obtained && depth_ > 0) obtained = pthread_cond_wait(&released_, &mutex_) == 0;
      if (obtained) {
        owner_ = self;
        depth_ = 1;
      }
    }
    pthread_mutex_unlock(&mutex_);
    return obtained;
  }

  void Release() {
    if (pthread_mutex_lock(&mutex_) != 0) return;
    const bool may_release = !recursive_ || pthread_equal(owner_, pthread_self());
    if (depth_ > 0 && may_release && --depth_ == 0) pthread_cond_signal(&released_);
    pthread_mutex_unlock(&mutex_);
  }

 private:
  const bool recursive_;
  pthread_mutex_t mutex_;
  pthread_cond_t released_;  // Signalled when depth_ drops to zero.
  // State below is protected by mutex_.
  pthread_t owner_{};   // The last thread that obtained the lock; meaningful while depth_ > 0.
  uint64_t depth_ = 0;  // 0: free.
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
