// Scheduler wake-up latency and the cost of Schedule(), each beside a floor measured in the same
// run:
//  - wake-up: from Schedule() with no delay to the callback running on the sleeping worker;
//    floor: from posting a semaphore to a helper thread sleeping on it running.
//  - Schedule(): a far-future request (so nothing runs); floor: taking a lock and posting a
//    semaphore that a helper thread waits on and drains, as the worker does.
// Report wake-up / floor and Schedule / floor.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "firebase_app/async/scheduler.h"
#include "firebase_app/base/mutex.h"
#include "firebase_app/base/semaphore.h"

namespace firebase {
namespace {

constexpr uint64_t kOneHourMs = 60 * 60 * 1000;

// A thread that waits on `wake` and, after each wake, takes every further post and calls `then`.
class Waiter {
 public:
  template <typename Function>
  explicit Waiter(Function then)
      : thread_([this, then] {
          for (;;) {
            wake.Wait();
            while (wake.TryWait()) {
            }
            if (stop_) return;
            then();
          }
        }) {}
  ~Waiter() {
    stop_ = true;
    wake.Post();
    thread_.join();
  }

  Semaphore wake{0};

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

using Clock = std::chrono::steady_clock;

// One timed wake-up: from `wake_other` being called to `*woken_at` being stamped by the other
// thread, which then posts `reply`. Between wake-ups the other thread is given time to fall asleep
// again, so each wake-up is one from sleep; that pause is not timed.
template <typename WakeOther>
void TimeWakeUps(benchmark::State& state, WakeOther wake_other, Semaphore& reply,
                 Clock::time_point* woken_at) {
  for (auto _ : state) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    const Clock::time_point start = Clock::now();
    wake_other();
    reply.Wait();
    state.SetIterationTime(std::chrono::duration<double>(*woken_at - start).count());
  }
}

void BM_WakeFloor(benchmark::State& state) {
  Semaphore reply(0);
  Clock::time_point woken_at;
  Waiter helper([&] {
    woken_at = Clock::now();
    reply.Post();
  });
  TimeWakeUps(
      state, [&] { helper.wake.Post(); }, reply, &woken_at);
}
BENCHMARK(BM_WakeFloor)->UseManualTime();

void BM_ScheduleWakeLatency(benchmark::State& state) {
  scheduler::Scheduler scheduler;
  Semaphore reply(0);
  Clock::time_point woken_at;
  auto stamp = [&] {
    woken_at = Clock::now();
    reply.Post();
  };
  scheduler.Schedule(stamp);  // Starts the worker.
  reply.Wait();
  TimeWakeUps(
      state, [&] { scheduler.Schedule(stamp); }, reply, &woken_at);
}
BENCHMARK(BM_ScheduleWakeLatency)->UseManualTime();

void BM_LockAndPostFloor(benchmark::State& state) {
  Mutex lock;
  Waiter helper([] {});
  for (auto _ : state) {
    MutexLock locked(lock);
    helper.wake.Post();
  }
}
BENCHMARK(BM_LockAndPostFloor)->UseRealTime();

void BM_ScheduleCost(benchmark::State& state) {
  constexpr int kBatch = 10000;  // Requests queued before the scheduler is replaced.
  auto scheduler = std::make_unique<scheduler::Scheduler>();
  int queued = 0;
  for (auto _ : state) {
    scheduler->Schedule([] {}, kOneHourMs);
    if (++queued == kBatch) {
      state.PauseTiming();
      scheduler = std::make_unique<scheduler::Scheduler>();
      queued = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_ScheduleCost)->UseRealTime();

}  // namespace
}  // namespace firebase
