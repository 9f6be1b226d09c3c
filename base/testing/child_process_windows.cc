#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

#include "base/testing/child_process.h"

namespace tavrolin {

struct ChildProcess::Run {
  std::future<int> result;
  std::thread thread;
};

ChildProcess::ChildProcess(const std::function<int()>& body) : run_(new Run) {
  std::packaged_task<int()> task([body] { return body() & 0xff; });
  run_->result = task.get_future();
  run_->thread = std::thread(std::move(task));
}

ChildProcess::~ChildProcess() { Wait(std::chrono::seconds(0)); }

int ChildProcess::Wait(std::chrono::seconds limit) {
  if (!run_->thread.joinable()) return status_;
  if (run_->result.wait_for(limit) != std::future_status::ready) {
    // A thread cannot be stopped, and one that hangs would hang the test: the process ends.
    std::fprintf(stderr, "A child run did not end in time: ending the test process.\n");
    std::fflush(nullptr);
    std::_Exit(1);
  }
  run_->thread.join();
  status_ = run_->result.get();
  return status_;
}

}  // namespace tavrolin
