// Locks whose use clang's thread-safety analysis checks (thread_annotations.h): thin capabilities
// over the standard library's locks, with the same behaviour.
//
//  - Mutex: an exclusive, non-recursive lock (std::mutex). MutexLock holds one for a scope.
//  - CondVar: waits on a Mutex the caller holds (std::condition_variable).
//  - SharedMutex: a lock for many readers or one writer (std::shared_mutex), held for a scope by
//    ReaderMutexLock or WriterMutexLock.
//
// Like the standard locks, they let a releasing thread take the lock again before a waiter does;
// hold them around short bookkeeping only, never across work that another thread waits out (the
// app core's firebase::Mutex hands a release to the waiter instead).
//
// Thread-safety: every operation may be called from any thread. None of the types is copied or
// moved.

#ifndef BASE_MUTEX_H_
#define BASE_MUTEX_H_

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <shared_mutex>

#include "base/thread_annotations.h"

#ifndef NDEBUG
#include <atomic>
#include <thread>
#endif

namespace tavrolin {

class TAVROLIN_CAPABILITY("mutex") Mutex {
 public:
  Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void Lock() TAVROLIN_ACQUIRE() {
    mutex_.lock();
    MarkHeld();
  }
  void Unlock() TAVROLIN_RELEASE() {
    MarkReleased();
    mutex_.unlock();
  }

  // Debug builds: a failed check (base/check.h) unless the calling thread holds the lock. Tells
  // the analysis that it is held, for code it cannot follow there.
  void AssertHeld() const TAVROLIN_ASSERT_CAPABILITY(this);

 private:
  friend class CondVar;

#ifndef NDEBUG
  void MarkHeld() { owner_.store(std::this_thread::get_id(), std::memory_order_relaxed); }
  void MarkReleased() { owner_.store(std::thread::id(), std::memory_order_relaxed); }
  std::atomic<std::thread::id> owner_{};  // Written only by the thread that holds the lock.
#else
  void MarkHeld() {}
  void MarkReleased() {}
#endif

  std::mutex mutex_;
};

// Holds `mutex` for the lifetime of the guard, so every early return and every exception that
// leaves the scope releases it.
class TAVROLIN_SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) TAVROLIN_ACQUIRE(mutex) : mutex_(mutex) { mutex_.Lock(); }
  ~MutexLock() TAVROLIN_RELEASE() { mutex_.Unlock(); }

  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

 private:
  Mutex& mutex_;
};

// A condition variable for a Mutex. Waits may wake without a notification, so callers wait in a
// loop on their own condition, which the analysis then sees read under the lock.
class CondVar {
 public:
  CondVar() = default;
  CondVar(const CondVar&) = delete;
  CondVar& operator=(const CondVar&) = delete;

  // Releases `mutex`, waits for a notification, and takes `mutex` again.
  void Wait(Mutex& mutex) TAVROLIN_REQUIRES(mutex) {
    std::unique_lock<std::mutex> lock = Adopt(mutex);
    condition_.wait(lock);
    Readopt(mutex, lock);
  }

  // As Wait, but gives up at `deadline`; returns false when it did.
  template <typename Clock, typename Duration>
  bool WaitUntil(Mutex& mutex, const std::chrono::time_point<Clock, Duration>& deadline)
      TAVROLIN_REQUIRES(mutex) {
    std::unique_lock<std::mutex> lock = Adopt(mutex);
    const bool notified = condition_.wait_until(lock, deadline) == std::cv_status::no_timeout;
    Readopt(mutex, lock);
    return notified;
  }

  void NotifyAll() { condition_.notify_all(); }

 private:
  // The standard wait takes the lock as a std::unique_lock, which releases it while waiting.
  static std::unique_lock<std::mutex> Adopt(Mutex& mutex) {
    mutex.MarkReleased();
    return std::unique_lock<std::mutex>(mutex.mutex_, std::adopt_lock);
  }
  static void Readopt(Mutex& mutex, std::unique_lock<std::mutex>& lock) {
    lock.release();
    mutex.MarkHeld();
  }

  std::condition_variable condition_;
};

class TAVROLIN_CAPABILITY("shared mutex") SharedMutex {
 public:
  SharedMutex() = default;
  SharedMutex(const SharedMutex&) = delete;
  SharedMutex& operator=(const SharedMutex&) = delete;

  void Lock() TAVROLIN_ACQUIRE() { mutex_.lock(); }
  void Unlock() TAVROLIN_RELEASE() { mutex_.unlock(); }
  void ReaderLock() TAVROLIN_ACQUIRE_SHARED() { mutex_.lock_shared(); }
  void ReaderUnlock() TAVROLIN_RELEASE_SHARED() { mutex_.unlock_shared(); }

 private:
  std::shared_mutex mutex_;
};

// Holds `mutex` shared, with other readers, for the lifetime of the guard.
class TAVROLIN_SCOPED_CAPABILITY ReaderMutexLock {
 public:
  explicit ReaderMutexLock(SharedMutex& mutex) TAVROLIN_ACQUIRE_SHARED(mutex) : mutex_(mutex) {
    mutex_.ReaderLock();
  }
  ~ReaderMutexLock() TAVROLIN_RELEASE() { mutex_.ReaderUnlock(); }

  ReaderMutexLock(const ReaderMutexLock&) = delete;
  ReaderMutexLock& operator=(const ReaderMutexLock&) = delete;

 private:
  SharedMutex& mutex_;
};

// Holds `mutex` alone for the lifetime of the guard.
class TAVROLIN_SCOPED_CAPABILITY WriterMutexLock {
 public:
  explicit WriterMutexLock(SharedMutex& mutex) TAVROLIN_ACQUIRE(mutex) : mutex_(mutex) {
    mutex_.Lock();
  }
  ~WriterMutexLock() TAVROLIN_RELEASE() { mutex_.Unlock(); }

  WriterMutexLock(const WriterMutexLock&) = delete;
  WriterMutexLock& operator=(const WriterMutexLock&) = delete;

 private:
  SharedMutex& mutex_;
};

}  // namespace tavrolin

#endif  // BASE_MUTEX_H_
