#include "firebase_app/async/scheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "firebase_app/base/semaphore.h"
#include "firebase_app/base/tick_clock.h"

namespace firebase {
namespace scheduler {
namespace {

constexpr uint32_t kPatienceMs = 5000;  // Upper bound for anything that should happen soon.

// Counts its runs and its destruction.
class CountingCallback : public callback::Callback {
 public:
  CountingCallback(std::atomic<int>* runs, std::atomic<int>* destroyed)
      : runs_(runs), destroyed_(destroyed) {}
  ~CountingCallback() override { ++*destroyed_; }
  void Run() override { ++*runs_; }

 private:
  std::atomic<int>* runs_;
  std::atomic<int>* destroyed_;
};

TEST(SchedulerTest, RequestsWithEqualDelayRunInOrderScheduled) {
  Scheduler scheduler;
  std::mutex mutex;
  std::vector<int> order;
  Semaphore done(0);
  constexpr int kCount = 20;
  for (int i = 0; i < kCount; ++i) {
    scheduler.Schedule(
        [&, i] {
          std::lock_guard<std::mutex> lock(mutex);
          order.push_back(i);
          if (i == kCount - 1) done.Post();
        },
        20);
  }
  ASSERT_TRUE(done.TimedWait(kPatienceMs));
  std::lock_guard<std::mutex> lock(mutex);
  ASSERT_EQ(order.size(), static_cast<size_t>(kCount));
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(order[i], i);
}

TEST(SchedulerTest, ShorterDelayScheduledLaterRunsFirst) {
  Scheduler scheduler;
  Semaphore short_ran(0);
  std::atomic<bool> long_ran{false};
  ScheduleHandle long_request = scheduler.Schedule([&] { long_ran = true; }, 5000);
  const uint64_t start = TickCountMs();
  scheduler.Schedule([&] { short_ran.Post(); }, 100);
  ASSERT_TRUE(short_ran.TimedWait(kPatienceMs));
  EXPECT_GE(TickCountMs() - start, 100u);
  EXPECT_FALSE(long_ran);
  EXPECT_FALSE(long_request.IsTriggered());
}

// The ticks of a repeating request's first three runs, and the tick before it was scheduled.
struct ThreeRuns {
  uint64_t scheduled = 0;
  std::vector<uint64_t> starts;
};

// Schedules a request due after `delay_ms` and every `repeat_ms`, each run noting its start and
// then taking `run_ms`; after the third start, cancels it and stops the worker.
void RunThreeTimes(uint64_t delay_ms, uint64_t repeat_ms, int run_ms, ThreeRuns* runs) {
  Semaphore third_run(0);
  Scheduler scheduler;  // destroyed first: no run outlives what it touches
  runs->scheduled = TickCountMs();
  ScheduleHandle handle = scheduler.Schedule(
      [&] {
        runs->starts.push_back(TickCountMs());
        if (runs->starts.size() == 3) third_run.Post();
        std::this_thread::sleep_for(std::chrono::milliseconds(run_ms));
      },
      delay_ms, repeat_ms);
  ASSERT_TRUE(third_run.TimedWait(kPatienceMs));
  EXPECT_TRUE(handle.Cancel());
  scheduler.ShutdownWorker();
}

TEST(SchedulerTest, RepeatIsMeasuredFromPickUpNotFromEndOfRun) {
  // Each run takes longer than the interval, so the next one is due at once.
  constexpr int kRunMs = 300;
  constexpr uint64_t kIntervalMs = 300;
  ThreeRuns runs;
  ASSERT_NO_FATAL_FAILURE(RunThreeTimes(100, kIntervalMs, kRunMs, &runs));
  const std::vector<uint64_t>& starts = runs.starts;
  EXPECT_GE(starts[0] - runs.scheduled, 100u);
  // Measured from the end of each run, the gap would be kRunMs + kIntervalMs.
  for (size_t i = 1; i < 3; ++i) {
    EXPECT_GE(starts[i] - starts[i - 1], static_cast<uint64_t>(kRunMs));
    EXPECT_LT(starts[i] - starts[i - 1], kRunMs + kIntervalMs);
  }
}

TEST(SchedulerTest, RepeatFollowsIntervalAfterFirstDelay) {
  ThreeRuns runs;
  ASSERT_NO_FATAL_FAILURE(RunThreeTimes(0, 100, 0, &runs));
  // Each repeat is due an interval after the tick its previous run was picked up at, which the
  // callback can only read later; so bound the runs from the tick before scheduling.
  EXPECT_GE(runs.starts[1] - runs.scheduled, 100u);
  EXPECT_GE(runs.starts[2] - runs.scheduled, 200u);
}

TEST(SchedulerTest, CancelAnswers) {
  // When: what has happened to the request before the first Cancel.
  enum When { kBeforeDue, kAfterRun };
  constexpr uint64_t kRepeatMs = 50;
  const struct {
    const char* name;
    uint64_t repeat_ms;
    When when;
    bool first_cancel;
  } cases[] = {
      {"one-shot before due", 0, kBeforeDue, true},
      {"repeating before due", kRepeatMs, kBeforeDue, true},
      {"one-shot after its run", 0, kAfterRun, false},
      {"repeating after a run", kRepeatMs, kAfterRun, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<int> runs{0};
    Semaphore ran(0);
    Semaphore release_worker(0);
    Semaphore fence_ran(0);
    Scheduler scheduler;  // destroyed first: no run outlives what it touches
    // Before due: the request queues behind one that holds the worker until the first Cancel has
    // answered, so it cannot run first however late this thread gets there.
    if (c.when == kBeforeDue) scheduler.Schedule([&] { release_worker.Wait(); });
    ScheduleHandle handle = scheduler.Schedule(
        [&] {
          ++runs;
          ran.Post();
        },
        0, c.repeat_ms);
    if (c.when == kAfterRun) {
      ASSERT_TRUE(ran.TimedWait(kPatienceMs));
    }
    EXPECT_EQ(handle.Cancel(), c.first_cancel);
    EXPECT_EQ(handle.IsCancelled(), c.first_cancel);
    EXPECT_FALSE(handle.Cancel());
    const int runs_at_cancel = runs;
    release_worker.Post();
    // Due after the cancelled request comes round again (a repeat is due an interval after its
    // last pick-up, which came before this), so once this has run, that pass is over.
    scheduler.Schedule([&] { fence_ran.Post(); }, 2 * kRepeatMs);
    ASSERT_TRUE(fence_ran.TimedWait(kPatienceMs));
    EXPECT_EQ(runs, runs_at_cancel);
    EXPECT_EQ(handle.IsTriggered(), c.when == kAfterRun);
  }
}

TEST(SchedulerTest, NullHandleAnswersFalse) {
  ScheduleHandle handle;
  EXPECT_FALSE(handle.Cancel());
  EXPECT_FALSE(handle.IsCancelled());
  EXPECT_FALSE(handle.IsTriggered());
}

TEST(SchedulerTest, ShutdownDropsRequestsDueLater) {
  std::atomic<int> runs{0};
  std::atomic<int> destroyed{0};
  ScheduleHandle handle;
  {
    Scheduler scheduler;
    // A minute: however slow the machine, the shut-down is over long before the request is due.
    constexpr uint64_t kDueInMs = 60000;
    handle = scheduler.Schedule(new CountingCallback(&runs, &destroyed), kDueInMs);
    const uint64_t start = TickCountMs();
    scheduler.ShutdownWorker();
    EXPECT_LT(TickCountMs() - start, kDueInMs);
    EXPECT_EQ(destroyed, 0);  // Still queued until the scheduler goes.
  }
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(handle.IsTriggered());
}

TEST(SchedulerTest, ShutdownStillRunsRequestsAlreadyDue) {
  Scheduler scheduler;
  Semaphore started(0);
  Semaphore release(0);
  std::atomic<int> due_runs{0};
  scheduler.Schedule([&] {
    started.Post();
    release.Wait();
  });
  ASSERT_TRUE(started.TimedWait(kPatienceMs));
  for (int i = 0; i < 3; ++i) scheduler.Schedule([&] { ++due_runs; });
  std::thread shutdown([&] { scheduler.ShutdownWorker(); });
  // Give the shutdown time to set its flag while the worker is busy.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  release.Post();
  shutdown.join();
  EXPECT_EQ(due_runs, 3);
}

// SignalShutdown returns while the worker is busy; the requests already due still run, those due
// later never do, and ShutdownWorker then joins the worker.
TEST(SchedulerTest, SignalledShutdownReturnsAtOnceAndJoinsLater) {
  Scheduler scheduler;
  Semaphore started(0);
  Semaphore release(0);
  std::atomic<int> due_runs{0};
  std::atomic<int> later_runs{0};
  scheduler.Schedule([&] {
    started.Post();
    release.Wait();
  });
  ASSERT_TRUE(started.TimedWait(kPatienceMs));
  scheduler.Schedule([&] { ++due_runs; });
  scheduler.Schedule([&] { ++later_runs; }, 60000);
  scheduler.SignalShutdown();  // Would never return if it joined the busy worker.
  release.Post();
  scheduler.ShutdownWorker();
  EXPECT_EQ(due_runs, 1);
  EXPECT_EQ(later_runs, 0);
}

TEST(SchedulerTest, ShutdownJustAfterTheDueTickStillRunsTheRequest) {
  // The worker's timed sleep may outlast the tick at which the request falls due; a shut-down
  // that begins in between must not end the worker before the request runs.
  for (int round = 0; round < 50; ++round) {
    std::atomic<int> runs{0};
    Scheduler scheduler;
    const ScheduleHandle handle = scheduler.Schedule([&] { ++runs; }, 2);
    const uint64_t due_by = TickCountMs() + 2;
    while (TickCountMs() < due_by) {
    }
    scheduler.ShutdownWorker();
    ASSERT_EQ(runs, 1) << "round " << round;
    EXPECT_TRUE(handle.IsTriggered());
  }
}

TEST(SchedulerTest, ShutdownEndsRepeatThatOutrunsItsInterval) {
  Scheduler scheduler;
  Semaphore ran(0);
  scheduler.Schedule(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ran.Post();
      },
      0, 1);
  ASSERT_TRUE(ran.TimedWait(kPatienceMs));
  scheduler.ShutdownWorker();  // Would never return if the repeat kept the worker busy.
}

TEST(SchedulerTest, ScheduleAfterShutdownNeverRunsAndIsReleased) {
  std::atomic<int> runs{0};
  std::atomic<int> destroyed{0};
  {
    Scheduler scheduler;
    scheduler.ShutdownWorker();
    ScheduleHandle handle = scheduler.Schedule(new CountingCallback(&runs, &destroyed));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(handle.IsTriggered());
  }
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(destroyed, 1);
}

TEST(SchedulerTest, CallbackMaySchedule) {
  Scheduler scheduler;
  Semaphore inner_ran(0);
  scheduler.Schedule([&] { scheduler.Schedule([&] { inner_ran.Post(); }); });
  EXPECT_TRUE(inner_ran.TimedWait(kPatienceMs));
}

TEST(SchedulerTest, CancelWaitsForRunningCallback) {
  Scheduler scheduler;
  Semaphore started(0);
  std::atomic<bool> finished{false};
  ScheduleHandle handle = scheduler.Schedule(
      [&] {
        started.Post();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        finished = true;
      },
      0, 1000);
  ASSERT_TRUE(started.TimedWait(kPatienceMs));
  EXPECT_TRUE(handle.Cancel());
  EXPECT_TRUE(finished);
}

// Several threads schedule, cancel and query one scheduler at once. Every request runs at most
// once; one whose Cancel() succeeded never runs, and every other one runs.
TEST(SchedulerStressTest, ConcurrentScheduleCancelAndQuery) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 1000;
  struct Request {
    std::atomic<int> runs{0};
    ScheduleHandle handle;
    bool cancelled = false;
  };
  std::vector<Request> requests(kThreads * kPerThread);
  {
    Scheduler scheduler;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        std::mt19937 random(t);
        for (int i = 0; i < kPerThread; ++i) {
          Request& request = requests[t * kPerThread + i];
          request.handle = scheduler.Schedule([&request] { ++request.runs; }, random() % 5);
          if (random() % 3 == 0) request.cancelled = request.handle.Cancel();
          Request& earlier = requests[t * kPerThread + random() % (i + 1)];
          if (earlier.handle.IsTriggered()) {
            EXPECT_FALSE(earlier.cancelled);
          }
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    const uint64_t deadline = TickCountMs() + kPatienceMs;
    for (Request& request : requests) {
      while (!request.cancelled && !request.handle.IsTriggered() && TickCountMs() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
  }
  for (Request& request : requests) {
    EXPECT_EQ(request.runs, request.cancelled ? 0 : 1);
    EXPECT_EQ(request.handle.IsTriggered(), !request.cancelled);
  }
}

}  // namespace
}  // namespace scheduler
}  // namespace firebase
