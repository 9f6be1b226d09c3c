// Test helper: runs a function in a forked child process, so that a test can bound a run that
// may hang (a deadlock fails the test instead of hanging it) or run several writers as separate
// processes. POSIX only.
//
// Ownership: one owner; the destructor kills a child still running and reaps it. Fork only from
// a test's thread while no other thread can hold a lock the child needs (no app or worker alive).
// The child ends with `_exit`, so no exit handler or test-framework teardown runs in it; it
// reports through its exit status only.
#ifndef FIREBASE_APP_TESTING_CHILD_PROCESS_H_
#define FIREBASE_APP_TESTING_CHILD_PROCESS_H_

#include <sys/types.h>

#include <chrono>
#include <functional>

namespace firebase {

class ChildProcess {
 public:
  // Status of a child that did not exit by itself in time, or was ended by a signal.
  static constexpr int kDidNotExit = -1;

  // Forks; the child runs `body` and exits with its result (0 to 255).
  explicit ChildProcess(const std::function<int()>& body);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Waits up to `limit` for the child to end and returns its exit status, or kDidNotExit (a child
  // still running is killed). Returns the same status again when called after the child ended.
  int Wait(std::chrono::seconds limit);

 private:
  pid_t pid_;
  int status_ = kDidNotExit;
};

}  // namespace firebase

#endif  // FIREBASE_APP_TESTING_CHILD_PROCESS_H_
