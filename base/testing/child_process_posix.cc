/*
 * Forks a child that exits with the body's result, then polls for it, kills it if late and reaps
 * it.
 */
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "base/testing/child_process.h"

namespace tavrolin {

struct ChildProcess::Run {
  pid_t pid;
};

ChildProcess::ChildProcess(const std::function<int()>& body) : run_(new Run{fork()}) {
  if (run_->pid == 0) _exit(body());
}

ChildProcess::~ChildProcess() { Wait(std::chrono::seconds(0)); }

int ChildProcess::Wait(std::chrono::seconds limit) {
  // 0 means already reaped, -1 a failed fork; waitpid and kill would take either for more than one
  // process.
  if (run_->pid <= 0) return status_;
  // Polled: the only portable way to wait for a child with a time limit.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  pid_t ended = 0;
  while ((ended = waitpid(run_->pid, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (ended == 0) {
    kill(run_->pid, SIGKILL);
    // Reaps the killed child, so no zombie remains; status_ stays kDidNotExit.
    waitpid(run_->pid, &status, 0);
  } else if (ended == run_->pid && WIFEXITED(status)) {
    status_ = WEXITSTATUS(status);
  }
  // Later calls, the destructor's included, then return early and cannot signal a reused pid.
  run_->pid = 0;
  return status_;
}

}  // namespace tavrolin
