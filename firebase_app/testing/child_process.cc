/*
 * Runs a function in a forked child and polls for its end, killing it once the limit has passed.
 */
#include "firebase_app/testing/child_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace firebase {

ChildProcess::ChildProcess(const std::function<int()>& body) : pid_(fork()) {
  if (pid_ == 0) _exit(body());
}

ChildProcess::~ChildProcess() { Wait(std::chrono::seconds(0)); }

int ChildProcess::Wait(std::chrono::seconds limit) {
  // Also covers a failed fork: passed on, its -1 would make waitpid and kill address other
  // processes.
  if (pid_ <= 0) return status_;
  // Polled: the only portable way to wait for a child with a time limit.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  pid_t ended = 0;
  while ((ended = waitpid(pid_, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (ended == 0) {
    kill(pid_, SIGKILL);
    // Reaps the killed child, which would otherwise stay a zombie; status_ is left as it was.
    waitpid(pid_, &status, 0);
  } else if (ended == pid_ && WIFEXITED(status)) {
    status_ = WEXITSTATUS(status);
  }
  pid_ = 0;
  return status_;
}

}  // namespace firebase
