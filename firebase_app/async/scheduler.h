#ifndef FIREBASE_APP_ASYNC_SCHEDULER_H_
#define FIREBASE_APP_ASYNC_SCHEDULER_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "base/thread_annotations.h"
#include "firebase_app/async/callback.h"
#include "firebase_app/base/mutex.h"
#include "firebase_app/base/semaphore.h"

namespace firebase {
namespace scheduler {

// Shared by a scheduled request and its handles. The flags only ever change from false to true.
// `lock` is held for the whole run of the request's callback.
struct RequestStatusBlock {
  explicit RequestStatusBlock(bool repeating) : repeating(repeating) {}

  Mutex lock{Mutex::kModeNonRecursive};
  bool cancelled TAVROLIN_GUARDED_BY(lock) = false;
  bool triggered TAVROLIN_GUARDED_BY(lock) = false;  // Set once the callback has run.
  const bool repeating;
};

// Lets the scheduling side cancel a request or see whether it has run. Copies share the request's
// status; a default-constructed (null) handle answers false to everything. Any thread may call,
// except the request's own callback: its status lock is held while it runs, so the call would
// never return.
class ScheduleHandle {
 public:
  ScheduleHandle() = default;
  explicit ScheduleHandle(std::shared_ptr<RequestStatusBlock> status)
      : status_(std::move(status)) {}

  // Stops the request from running again. False if already cancelled, or if it is a one-shot
  // request that has already run.
  bool Cancel();
  bool IsCancelled() const;
  bool IsTriggered() const;

 private:
  std::shared_ptr<RequestStatusBlock> status_;
};

// Runs callbacks later, or repeatedly, on one worker thread of its own, started by the first
// Schedule(). Callbacks run one at a time in order of due time (ties: order of scheduling).
// Times are milliseconds of the monotonic tick clock; delays and intervals must stay below
// 2^32 - 1 ms. The worker sleeps until the earliest due time or the next Schedule().
//
// Any thread may call Schedule() and ShutdownWorker(), including a callback calling Schedule() on
// its own scheduler; ShutdownWorker() and the destructor must not be called from a callback.
class Scheduler {
 public:
  Scheduler();
  // Shuts the worker down, then deletes requests still queued without running them.
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Takes ownership of `callback`; runs it after `delay_ms`, then every `repeat_ms` if that is not
  // 0. Throws std::system_error if the worker thread cannot be started.
  ScheduleHandle Schedule(callback::Callback* callback, uint64_t delay_ms = 0,
                          uint64_t repeat_ms = 0);
  ScheduleHandle Schedule(std::function<void()> function, uint64_t delay_ms = 0,
                          uint64_t repeat_ms = 0);

  // Stops and joins the worker (SignalShutdown, then the join). Requests already due run first (a
  // repeating one once more, without being queued again); later ones never run. Schedule() after
  // this still queues, but no worker runs the request: the destructor deletes it unrun.
  void ShutdownWorker();

  // The first half of ShutdownWorker, which returns at once: the worker ends after the requests
  // already due, and no worker is started again. Lets a caller with several schedulers signal
  // every worker before it joins any, so that their last requests run side by side.
  void SignalShutdown();

 private:
  struct ScheduledRequest;
  using RequestPtr = std::unique_ptr<ScheduledRequest>;

  // The worker thread's routine; returns once terminating is seen after a sleep.
  void WorkerLoop();
  // Removes and returns the top request if it is due at `now`; otherwise returns none and sets
  // `*wait_ms` to the time until it is due, or to 0 (no limit) when the queue is empty.
  RequestPtr TakeDueRequest(uint64_t now, uint64_t* wait_ms);
  // Runs the request's callback unless it was cancelled; returns whether it ran.
  static bool RunRequest(ScheduledRequest* request);
  // Sleeps until `wait_ms` passes (0: no limit) or the next post; returns false once terminating.
  bool Sleep(uint64_t wait_ms);
  // Runs, once each, the requests due when the worker sees the terminating flag. The clock may pass
  // a request's due time while the worker decides to sleep, so a request scheduled with no delay
  // just before shut-down is still run, as shut-down promises for everything already due.
  void RunRequestsDueAtShutdown();
  void Insert(RequestPtr request, uint64_t base_tick, uint64_t interval) TAVROLIN_REQUIRES(lock_);

  Mutex lock_{Mutex::kModeRecursive};
  std::unique_ptr<std::thread> worker_ TAVROLIN_GUARDED_BY(lock_);
  uint64_t next_id_ TAVROLIN_GUARDED_BY(lock_) = 0;  // The last id handed out.
  bool terminating_ TAVROLIN_GUARDED_BY(lock_) = false;
  std::vector<RequestPtr> queue_ TAVROLIN_GUARDED_BY(lock_);  // A min-heap on (due, id).
  Semaphore wake_{0};  // Posted by every Schedule() and by ShutdownWorker().
};

}  // namespace scheduler
}  // namespace firebase

#endif  // FIREBASE_APP_ASYNC_SCHEDULER_H_
