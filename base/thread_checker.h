// ThreadChecker: state that belongs to one thread ("platform thread only", "UI thread only")
// keeps one beside it, and every function that touches the state checks first that it runs on
// that thread.
//
// The checker is a capability (thread_annotations.h) that stands for its thread: members read
// and written only there are TAVROLIN_GUARDED_BY(checker), functions that callers must run there
// are TAVROLIN_REQUIRES(checker), and Check() tells the analysis that the calling code runs on
// the thread from there on.
//
// Debug builds compare thread ids and report a call on another thread as a failed check
// (base/check.h). Release builds keep no state and run no code: every call is empty and
// CalledOnValidThread() is always true.
//
// Thread-safety: any thread; a detached checker binds to the first thread that asks.

#ifndef BASE_THREAD_CHECKER_H_
#define BASE_THREAD_CHECKER_H_

#include "base/thread_annotations.h"

#ifndef NDEBUG
#include <atomic>
#include <thread>
#endif

namespace tavrolin {

class TAVROLIN_CAPABILITY("thread") ThreadChecker {
 public:
  // Bound to the constructing thread.
  ThreadChecker();
  ThreadChecker(const ThreadChecker&) = delete;
  ThreadChecker& operator=(const ThreadChecker&) = delete;

  // Whether the calling thread is the bound one; a detached checker binds to it first.
  bool CalledOnValidThread() const;

  // A failed check unless CalledOnValidThread().
  void Check() const TAVROLIN_ASSERT_CAPABILITY(this);

  // Unbinds the checker, so that the next thread that calls it becomes its thread: for state
  // made on one thread and then handed to another.
  void Detach();

 private:
#ifndef NDEBUG
  // None while detached. Mutable: a detached checker binds on a query.
  mutable std::atomic<std::thread::id> bound_;
#endif
};

#ifdef NDEBUG
inline ThreadChecker::ThreadChecker() = default;
inline bool ThreadChecker::CalledOnValidThread() const { return true; }
inline void ThreadChecker::Check() const {}
inline void ThreadChecker::Detach() {}
#endif

}  // namespace tavrolin

#endif  // BASE_THREAD_CHECKER_H_
