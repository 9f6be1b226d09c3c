#include "firebase_app/async/callback_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "firebase_app/base/semaphore.h"
#include "firebase_app/testing/log_recorder.h"

namespace firebase {
namespace callback {
namespace {

// Only the test's main thread polls, so the callback thread, once recorded, stays one that is
// alive, and callbacks added from other threads are always queued.

// Records its run into a shared log and counts its destruction.
class RecordingCallback : public Callback {
 public:
  RecordingCallback(std::vector<std::string>* log, std::string name,
                    std::atomic<int>* destroyed = nullptr)
      : log_(log), name_(std::move(name)), destroyed_(destroyed) {}
  ~RecordingCallback() override {
    if (destroyed_ != nullptr) ++*destroyed_;
  }
  void Run() override { log_->push_back(name_); }

 private:
  std::vector<std::string>* log_;
  std::string name_;
  std::atomic<int>* destroyed_;
};

// Runs `add` on a thread of its own and waits for it.
template <typename Function>
void OnOtherThread(Function add) {
  std::thread thread(add);
  thread.join();
}

class CallbackQueueTest : public testing::Test {
 protected:
  ~CallbackQueueTest() override {
    // Leave the module shut down for the next test.
    while (IsInitialized()) Terminate(true);
  }

  bool Logged(const std::string& text) const {
    const std::vector<std::string> messages = log_.messages();
    return std::find(messages.begin(), messages.end(), text) != messages.end();
  }

  LogRecorder log_{LogGetLevel()};
};

TEST_F(CallbackQueueTest, PollBeforeInitializeDoesNothingAndRecordsNoThread) {
  std::vector<std::string> ran;
  OnOtherThread([&] {
    PollCallbacks();
    EXPECT_FALSE(IsInitialized());
    Initialize();
    // Not the callback thread, so the callback is queued rather than run.
    EXPECT_NE(AddCallback(new RecordingCallback(&ran, "a")), nullptr);
  });
  EXPECT_TRUE(ran.empty());
}

TEST_F(CallbackQueueTest, QueuedCallbacksRunInOrderAndReferencesComeBack) {
  Initialize();
  std::vector<std::string> ran;
  OnOtherThread([&] {
    for (const char* name : {"a", "b", "c"}) AddCallback(new RecordingCallback(&ran, name));
  });
  EXPECT_TRUE(ran.empty());
  PollCallbacks();
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
  // Only the first reference is left: one Terminate shuts the module down.
  Terminate(false);
  EXPECT_FALSE(IsInitialized());
}

TEST_F(CallbackQueueTest, CallbackAddedOnCallbackThreadRunsAtOnce) {
  Initialize();
  PollCallbacks();
  std::vector<std::string> ran;
  EXPECT_EQ(AddCallback(new RecordingCallback(&ran, "now")), nullptr);
  EXPECT_EQ(ran, (std::vector<std::string>{"now"}));
  AddBlockingCallback(new RecordingCallback(&ran, "blocking"));
  EXPECT_EQ(ran, (std::vector<std::string>{"now", "blocking"}));
}

TEST_F(CallbackQueueTest, CallbackAddingCallbackWhileDispatchedRunsItAtOnce) {
  Initialize();
  std::vector<std::string> ran;
  OnOtherThread([&] {
    AddCallback(new CallbackStdFunction([&] {
      ran.push_back("outer");
      AddCallback(new RecordingCallback(&ran, "inner"));
      ran.push_back("outer done");
    }));
  });
  PollCallbacks();
  EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner", "outer done"}));
}

TEST_F(CallbackQueueTest, RemovedCallbackIsDeletedUnrunAndStillCounted) {
  Initialize();
  std::vector<std::string> ran;
  std::atomic<int> destroyed{0};
  OnOtherThread([&] {
    CallbackEntry* removed = AddCallback(new RecordingCallback(&ran, "removed", &destroyed));
    AddCallback(new RecordingCallback(&ran, "kept", &destroyed));
    RemoveCallback(removed);
  });
  EXPECT_EQ(destroyed, 1);
  PollCallbacks();
  EXPECT_EQ(ran, (std::vector<std::string>{"kept"}));
  EXPECT_EQ(destroyed, 2);
  Terminate(false);  // The removed entry's reference came back with the poll.
  EXPECT_FALSE(IsInitialized());
}

TEST_F(CallbackQueueTest, TerminateWithFlushDeletesQueuedCallbacksUnrun) {
  Initialize();
  std::vector<std::string> ran;
  std::atomic<int> destroyed{0};
  OnOtherThread([&] {
    AddCallback(new RecordingCallback(&ran, "a", &destroyed));
    AddCallback(new RecordingCallback(&ran, "b", &destroyed));
  });
  Terminate(true);
  EXPECT_EQ(destroyed, 2);
  EXPECT_TRUE(ran.empty());
  EXPECT_FALSE(IsInitialized());
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(CallbackQueueTest, TerminateWithoutFlushLeavesQueueForNextPoll) {
  Initialize();
  std::vector<std::string> ran;
  OnOtherThread([&] {
    AddCallback(new RecordingCallback(&ran, "a"));
    AddCallback(new RecordingCallback(&ran, "b"));
  });
  Terminate(false);
  EXPECT_TRUE(IsInitialized());
  PollCallbacks();
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(IsInitialized());
}

TEST_F(CallbackQueueTest, ReleasingTooOftenIsLogged) {
  LogSetLevel(kLogLevelDebug);
  Initialize();
  OnOtherThread([] { AddCallback(new CallbackStdFunction([] {})); });
  Terminate(false);  // One reference left, the entry's.
  Terminate(true);   // Gives back two.
  EXPECT_TRUE(Logged("WARNING: Callback module ref count = -1"));
  EXPECT_FALSE(IsInitialized());
  Terminate(false);
  EXPECT_TRUE(Logged("Callback module already shut down"));
}

TEST_F(CallbackQueueTest, BlockedAdderWakesWhenModuleShutsDownWithItQueued) {
  std::vector<std::string> ran;
  std::atomic<int> destroyed{0};
  std::thread adder([&] { AddBlockingCallback(new RecordingCallback(&ran, "never", &destroyed)); });
  // The adder's entry holds the only reference, taken when it was queued.
  while (!IsInitialized()) std::this_thread::yield();
  Terminate(false);
  adder.join();
  EXPECT_TRUE(Logged("Callback dispatcher shut down with 1 pending callbacks"));
  EXPECT_EQ(destroyed, 1);
  EXPECT_TRUE(ran.empty());
}

TEST_F(CallbackQueueTest, BlockedAdderWakesAfterRun) {
  Initialize();
  std::vector<std::string> ran;
  std::thread adder([&] { AddBlockingCallback(new RecordingCallback(&ran, "blocking")); });
  while (ran.empty()) {
    PollCallbacks();
    std::this_thread::yield();
  }
  adder.join();
  EXPECT_EQ(ran, (std::vector<std::string>{"blocking"}));
}

// Several threads add and remove callbacks while the main thread polls. Each thread queues a
// gate callback that holds the poller until that thread has removed its victims, so every removal
// hits an entry that is still queued. Every kept callback runs exactly once, no removed one runs,
// and every callback is deleted.
TEST(CallbackQueueStressTest, AddAndRemoveFromSeveralThreadsWhilePolling) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 500;
  Initialize();
  std::atomic<int> kept_runs{0};
  std::atomic<int> removed_runs{0};
  std::atomic<int> kept_added{0};
  std::atomic<int> destroyed{0};
  std::atomic<int> created{0};
  std::atomic<int> finished_threads{0};

  class Counted : public CallbackStdFunction {
   public:
    Counted(std::function<void()> function, std::atomic<int>* created, std::atomic<int>* destroyed)
        : CallbackStdFunction(std::move(function)), destroyed_(destroyed) {
      ++*created;
    }
    ~Counted() override { ++*destroyed_; }

   private:
    std::atomic<int>* destroyed_;
  };

  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      std::mt19937 random(t);
      for (int round = 0; round < kRounds; ++round) {
        auto gate = std::make_shared<Semaphore>(0);
        AddCallback(new Counted([gate] { gate->Wait(); }, &created, &destroyed));
        std::vector<CallbackEntry*> victims;
        for (int i = 0; i < 3; ++i) {
          if (random() % 2 == 0) {
            victims.push_back(
                AddCallback(new Counted([&] { ++removed_runs; }, &created, &destroyed)));
          } else {
            AddCallback(new Counted([&] { ++kept_runs; }, &created, &destroyed));
            ++kept_added;
          }
        }
        for (CallbackEntry* victim : victims) RemoveCallback(victim);
        gate->Post();
      }
      ++finished_threads;
    });
  }
  while (finished_threads < kThreads) {
    PollCallbacks();
    std::this_thread::yield();
  }
  for (std::thread& thread : threads) thread.join();
  PollCallbacks();
  EXPECT_EQ(kept_runs, kept_added);
  EXPECT_EQ(removed_runs, 0);
  EXPECT_EQ(destroyed, created);
  Terminate(false);
  EXPECT_FALSE(IsInitialized());
}

// What AddCallback returns on the callback thread, none, may be given to RemoveCallback: nothing
// happens.
TEST_F(CallbackQueueTest, RemovingNoEntryDoesNothing) {
  Initialize();
  PollCallbacks();  // makes this thread the callback thread
  std::vector<std::string> ran;
  CallbackEntry* none = AddCallback(new RecordingCallback(&ran, "at once"));
  ASSERT_EQ(none, nullptr);
  RemoveCallback(none);
  EXPECT_EQ(ran, std::vector<std::string>{"at once"});
  Terminate(false);
  EXPECT_FALSE(IsInitialized());  // the removal took and gave back no reference
  EXPECT_TRUE(log_.lines().empty());
}

}  // namespace
}  // namespace callback
}  // namespace firebase
