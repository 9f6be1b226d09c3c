#include "engine/task_runner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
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

}  // namespace
}  // namespace engine
