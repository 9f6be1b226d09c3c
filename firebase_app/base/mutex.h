// Mutex and MutexLock: the lock of every shared structure of the Firebase app core.
//
// A Mutex is a thin wrapper over a kernel object, and the object's edge behaviour is part of the
// contract (POSIX reproduces it exactly):
//  - kModeRecursive (the default) is a mutex object owned by the thread that acquired it. The owner
//    may acquire it again without blocking and releases it once per acquire. A release by any
//    other thread changes nothing.
//  - kModeNonRecursive is a semaphore with count at most one and no owner. Any thread may release
//    it; releasing it when it is not held leaves it unheld. A thread that holds it and acquires it
//    again blocks for ever.
// In both modes a release that frees the lock while threads wait for it hands it to the thread
// that has waited longest, so a thread that releases and acquires again in a loop cannot keep a
// waiter out: it queues behind it.
//
// Thread-safety: Acquire and Release may be called from any thread. A Mutex is neither copied nor
// moved; its destructor does not release a lock that is still held.

#ifndef FIREBASE_APP_BASE_MUTEX_H_
#define FIREBASE_APP_BASE_MUTEX_H_

#include "base/thread_annotations.h"

namespace firebase {

class TAVROLIN_CAPABILITY("mutex") Mutex {
 public:
  // Bit flags: bit 0 set means recursive.
  enum Mode {
    kModeNonRecursive = 0,
    kModeRecursive = 1,
  };

  explicit Mutex(Mode mode = kModeRecursive);
  ~Mutex();

  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  // Waits without a time limit until the lock is obtained. A wait that fails is reported with
  // LogAssert(kAcquireFailedAssertion); the default log sink ends the process on it, and if an
  // installed sink returns, Acquire returns without holding the lock.
  void Acquire() TAVROLIN_ACQUIRE();

  // Recursive mode: gives up one acquire if the calling thread owns the lock, else does nothing.
  // Non-recursive mode: marks the lock free, whoever holds it.
  void Release() TAVROLIN_RELEASE();

  // The assertion text of a failed wait, the same on every platform.
  static constexpr char kAcquireFailedAssertion[] = "ret == ((((DWORD )0x00000000L) ) + 0 )";

 private:
  void* handle_;  // The kernel object (Windows) or its emulation (POSIX); owned.
  Mode mode_;
};

// Holds `mutex` for the lifetime of the guard, so every early return and every exception that
// leaves the scope releases it.
class TAVROLIN_SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) TAVROLIN_ACQUIRE(mutex) : mutex_(mutex) { mutex_.Acquire(); }
  ~MutexLock() TAVROLIN_RELEASE() { mutex_.Release(); }

  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

 private:
  Mutex& mutex_;
};

}  // namespace firebase

#endif  // FIREBASE_APP_BASE_MUTEX_H_
