#include "firebase_app/async/scheduler.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "firebase_app/base/tick_clock.h"

namespace firebase {
namespace scheduler {

struct Scheduler::ScheduledRequest {
  uint64_t id;
  std::shared_ptr<callback::Callback> callback;
  uint64_t delay;
  uint64_t repeat;  // 0 for a one-shot request.
  uint64_t due;
  std::shared_ptr<RequestStatusBlock> status;
};

namespace {

// Heap order: the top holds the smallest (due, id).
template <typename Request>
bool DueLater(const Request& a, const Request& b) {
  return std::tie(a->due, a->id) > std::tie(b->due, b->id);
}

}  // namespace

bool ScheduleHandle::Cancel() {
  if (!status_) return false;
  MutexLock lock(status_->lock);
  if (status_->cancelled || (!status_->repeating && status_->triggered)) return false;
  status_->cancelled = true;
  return true;
}

bool ScheduleHandle::IsCancelled() const {
  if (!status_) return false;
  MutexLock lock(status_->lock);
  return status_->cancelled;
}

bool ScheduleHandle::IsTriggered() const {
  if (!status_) return false;
  MutexLock lock(status_->lock);
  return status_->triggered;
}

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() { ShutdownWorker(); }

ScheduleHandle Scheduler::Schedule(callback::Callback* callback, uint64_t delay_ms,
                                   uint64_t repeat_ms) {
  std::shared_ptr<callback::Callback> owned(callback);
  MutexLock lock(lock_);
  if (!worker_ && !terminating_)
    worker_ = std::make_unique<std::thread>(&Scheduler::WorkerLoop, this);
  auto request = std::make_unique<ScheduledRequest>();
  request->id = ++next_id_;
  request->callback = std::move(owned);
  request->delay = delay_ms;
  request->repeat = repeat_ms;
  request->status = std::make_shared<RequestStatusBlock>(repeat_ms != 0);
  ScheduleHandle handle(request->status);
  Insert(std::move(request), TickCountMs(), delay_ms);
  wake_.Post();
  return handle;
}

ScheduleHandle Scheduler::Schedule(std::function<void()> function, uint64_t delay_ms,
                                   uint64_t repeat_ms) {
  return Schedule(new callback::CallbackStdFunction(std::move(function)), delay_ms, repeat_ms);
}

void Scheduler::ShutdownWorker() {
  SignalShutdown();
  std::unique_ptr<std::thread> worker;
  {
    // No worker is started once terminating is set, so the pointer can be taken now; a second
    // caller finds it taken and returns without joining, as one that came after the join would.
    MutexLock lock(lock_);
    worker = std::move(worker_);
  }
  if (worker) worker->join();
}

void Scheduler::SignalShutdown() {
  {
    MutexLock lock(lock_);
    if (terminating_) return;
    terminating_ = true;
  }
  wake_.Post();
}

void Scheduler::WorkerLoop() {
  for (;;) {
    const uint64_t now = TickCountMs();
    uint64_t wait_ms = 0;
    RequestPtr request = TakeDueRequest(now, &wait_ms);
    if (!request) {
      if (Sleep(wait_ms)) continue;
      RunRequestsDueAtShutdown();
      return;
    }
    const uint64_t interval = request->repeat;
    if (RunRequest(request.get()) && interval != 0) {
      MutexLock lock(lock_);
      // Once terminating, a repeat is not queued again: a callback that runs longer than its
      // interval would otherwise be due again at once, and the worker would never reach the sleep
      // that ends it.
      if (!terminating_) Insert(std::move(request), now, interval);
    }
    // A request not queued again is destroyed here, with its callback.
  }
}

void Scheduler::RunRequestsDueAtShutdown() {
  uint64_t wait_ms = 0;
  const uint64_t now = TickCountMs();
  while (RequestPtr request = TakeDueRequest(now, &wait_ms)) RunRequest(request.get());
}

Scheduler::RequestPtr Scheduler::TakeDueRequest(uint64_t now, uint64_t* wait_ms) {
  MutexLock lock(lock_);
  *wait_ms = 0;
  if (queue_.empty()) return nullptr;
  if (queue_.front()->due > now) {
    *wait_ms = queue_.front()->due - now;
    return nullptr;
  }
  std::pop_heap(queue_.begin(), queue_.end(), DueLater<RequestPtr>);
  RequestPtr top = std::move(queue_.back());
  queue_.pop_back();
  return top;
}

bool Scheduler::RunRequest(ScheduledRequest* request) {
  RequestStatusBlock& status = *request->status;
  MutexLock lock(status.lock);
  if (!request->callback || status.cancelled) return false;
  request->callback->Run();
  status.triggered = true;
  return true;
}

bool Scheduler::Sleep(uint64_t wait_ms) {
  if (wait_ms == 0) {
    wake_.Wait();
  } else {
    wake_.TimedWait(static_cast<uint32_t>(wait_ms));  // Waits of 2^32 ms or more are cut.
  }
  // Any number of posts since the last pass cause one pass.
  while (wake_.TryWait()) {
  }
  MutexLock lock(lock_);
  return !terminating_;
}

void Scheduler::Insert(RequestPtr request, uint64_t base_tick, uint64_t interval) {
  request->due = base_tick + interval;
  queue_.push_back(std::move(request));
  std::push_heap(queue_.begin(), queue_.end(), DueLater<RequestPtr>);
}

}  // namespace scheduler
}  // namespace firebase
