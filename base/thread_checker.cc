#include "base/thread_checker.h"

#ifndef NDEBUG

#include "base/check.h"

namespace tavrolin {

ThreadChecker::ThreadChecker() : bound_(std::this_thread::get_id()) {}

bool ThreadChecker::CalledOnValidThread() const {
  const std::thread::id self = std::this_thread::get_id();
  std::thread::id bound;  // None: the checker is detached, and binds to this thread.
  return bound_.compare_exchange_strong(bound, self) || bound == self;
}

void ThreadChecker::Check() const {
  if (!CalledOnValidThread()) {
    CheckFailed("ThreadChecker: called on a thread other than the one that owns the state");
  }
}

void ThreadChecker::Detach() { bound_.store(std::thread::id()); }

}  // namespace tavrolin

#endif  // NDEBUG
