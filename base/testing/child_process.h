// Test helper: runs a function apart from the test, with a time limit, so that a test can bound a
// run that may hang (a deadlock fails the test instead of hanging it) or run several writers at
// once.
//
// POSIX: the function runs in a forked child process. Windows has no fork: there it runs on a
// thread of its own, in this process; a run that does not end in time ends the whole test
// process with a failure, since a thread cannot be stopped.
//
// Ownership: one owner; the destructor ends a run still going (POSIX: kills and reaps the child).
// Start only from a test's thread while no other thread can hold a lock the run needs (no app or
// worker alive). A POSIX child ends with `_exit`, so no exit handler or test-framework teardown
// runs in it; the run reports through its result only.
#ifndef BASE_TESTING_CHILD_PROCESS_H_
#define BASE_TESTING_CHILD_PROCESS_H_

#include <chrono>
#include <functional>
#include <memory>

namespace tavrolin {

class ChildProcess {
 public:
  // Result of a run that did not end by itself in time, or was ended by a signal.
  static constexpr int kDidNotExit = -1;

  // Starts `body`; its result (0 to 255) is the run's exit status.
  explicit ChildProcess(const std::function<int()>& body);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Waits up to `limit` for the run to end and returns its exit status, or kDidNotExit (a run
  // still going is ended). Returns the same status again when called after the run ended.
  int Wait(std::chrono::seconds limit);

 private:
  struct Run;  // the platform's handle on the run
  std::unique_ptr<Run> run_;
  int status_ = kDidNotExit;
};

}  // namespace tavrolin

#endif  // BASE_TESTING_CHILD_PROCESS_H_
