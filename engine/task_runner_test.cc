#include "engine/task_runner.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/ui_thread.h"

namespace engine {
namespace {

constexpr uint32_t kRoundTrips = 20000;

// Two threads hand a counter back and forth, each posting the next step to the other as soon as
// it runs one, as a message and its answer do: the runner whose thread is spinning after its
// batch and the runner whose thread is asleep must both run every step, in order.
TEST(TaskRunnerTest, TasksHandedBackAndForthAllRunInOrder) {
  std::unique_ptr<UiThread> first = UiThread::Start();
  std::unique_ptr<UiThread> second = UiThread::Start();
  ASSERT_TRUE(first->WaitUntilReady());
  ASSERT_TRUE(second->WaitUntilReady());
  TaskRunner* runners[2] = {&first->task_runner(), &second->task_runner()};

  std::vector<uint32_t> seen[2];
  std::promise<void> done;
  std::function<void(uint32_t)> step = [&](uint32_t count) {
    seen[count % 2].push_back(count);
    if (count == kRoundTrips * 2) {
      done.set_value();
      return;
    }
    runners[(count + 1) % 2]->PostTask([&step, count] { step(count + 1); });
  };
  runners[0]->PostTask([&step] { step(0); });
  done.get_future().wait();
  first->Stop(nullptr);
  second->Stop(nullptr);

  for (uint32_t side = 0; side < 2; ++side) {
    ASSERT_EQ(seen[side].size(), kRoundTrips + (side == 0 ? 1 : 0));
    for (size_t i = 0; i < seen[side].size(); ++i) ASSERT_EQ(seen[side][i], 2 * i + side);
  }
}

// Dispatches the calling thread's messages, as a menu, a message box or a window being moved
// does, until `done` holds or `limit` has passed; returns whether `done` held. The limit only ends
// a loop that would otherwise never end: a working runner ends it at once.
bool RunNestedMessageLoop(const std::function<bool()>& done, std::chrono::seconds limit) {
  const auto give_up_at = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= give_up_at) return false;
    MSG message;
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      DispatchMessageW(&message);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  return true;
}

// Runs the calling thread's messages until `runner` has run `done`.
void RunUntilDone(TaskRunner& runner, std::chrono::seconds limit) {
  bool ran = false;
  runner.PostTask([&ran] { ran = true; });
  EXPECT_TRUE(RunNestedMessageLoop([&ran] { return ran; }, limit));
}

// The tasks queued behind a task that runs a nested message loop, in the same batch, run inside
// that loop, in order and once each, at any depth of nesting; tasks posted meanwhile run behind
// them. Nothing is posted during the nested loops: they see only what the runner left pending.
TEST(TaskRunnerTest, TasksBehindANestedMessageLoopRunInsideIt) {
  std::unique_ptr<TaskRunner> runner = TaskRunner::Create();
  ASSERT_NE(runner, nullptr);
  // Loose: each loop ends as soon as the tasks it waits for ran; only a runner that leaves them
  // queued reaches it.
  constexpr std::chrono::seconds kLimit(10);

  std::string ran;
  bool inner_loop_ended = false;
  bool outer_loop_ended = false;
  runner->PostTask([&] {
    ran += "a";
    runner->PostTask([&ran] { ran += "e"; });
    outer_loop_ended =
        RunNestedMessageLoop([&ran] { return ran.find('e') != std::string::npos; }, kLimit);
  });
  runner->PostTask([&] {
    ran += "b";
    inner_loop_ended =
        RunNestedMessageLoop([&ran] { return ran.find('d') != std::string::npos; }, kLimit);
  });
  runner->PostTask([&ran] { ran += "c"; });
  runner->PostTask([&ran] { ran += "d"; });
  RunUntilDone(*runner, kLimit);

  EXPECT_TRUE(inner_loop_ended);
  EXPECT_TRUE(outer_loop_ended);
  EXPECT_EQ(ran, "abcde");
}

// A batch that prepared a wake-up message for a nested message loop costs its thread at most that
// one message more: once it is dispatched, the idle runner posts nothing.
TEST(TaskRunnerTest, AnIdleRunnerPostsNoWakeUps) {
  std::unique_ptr<TaskRunner> runner = TaskRunner::Create();
  ASSERT_NE(runner, nullptr);
  int ran = 0;
  for (int i = 0; i < 3; ++i) runner->PostTask([&ran] { ++ran; });
  RunUntilDone(*runner, std::chrono::seconds(10));
  ASSERT_EQ(ran, 3);

  // Bounded, so that a runner that keeps waking itself fails here instead of hanging.
  int dispatched = 0;
  MSG message;
  while (dispatched < 100 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    DispatchMessageW(&message);
    ++dispatched;
  }
  EXPECT_LE(dispatched, 1);
}

}  // namespace
}  // namespace engine
