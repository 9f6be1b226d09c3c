/*
 * Exercises the future API from allocation to destruction, first with single-threaded cases and at
 * the end with a multi-threaded stress run. A record's life is observed from outside through a
 * FutureHandle built from an id and a null API, which names a record without holding it, so
 * queries do not change what is being measured. Trace turns callback runs and user-data deletions
 * into one ordered list of strings, and a single comparison then checks order and number together.
 * Tests that destroy the API build their own instance instead of using the fixture's.
 */
#include "firebase_app/async/reference_counted_future_impl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "firebase_app/testing/log_recorder.h"

namespace firebase {
namespace {

// Records completion-callback runs and user-data deletions, by name.
struct Trace {
  // Runs and deletions share one list, so a comparison also shows how they interleave.
  std::vector<std::string> events;

  // Completion callbacks are plain function pointers, so the tag carries the way back to its
  // trace. The trace must outlive every tag that is still registered.
  struct Tag {
    Trace* trace;
    std::string name;
  };
  // User data for Record/Forget: freed by Forget.
  Tag* NewTag(const std::string& name) { return new Tag{this, name}; }

  // Puts the error of the future it receives into the text, which shows that completion came
  // first: "single" on a future completed with error 3 gives "run single 3".
  static void Record(const Future& future, void* user_data) {
    auto* tag = static_cast<Tag*>(user_data);
    tag->trace->events.push_back("run " + tag->name + " " + std::to_string(future.error()));
  }
  // The event is written before the delete because the name belongs to the tag.
  static void Forget(void* user_data) {
    auto* tag = static_cast<Tag*>(user_data);
    tag->trace->events.push_back("delete " + tag->name);
    delete tag;
  }
};

// Members are destroyed in reverse order: trace_, then api_, then log_. The recorder is therefore
// still there while the API is torn down, but the trace is not, so a test must complete or remove
// its Trace callbacks before it ends.
class FutureTest : public testing::Test {
 protected:
  LogRecorder log_{LogGetLevel()};

  // Two functions, so 0 and 1 are the valid indexes.
  ReferenceCountedFutureImpl api_{2};
  Trace trace_;
};

TEST_F(FutureTest, FirstFutureHasIdOneAndLastResultHoldsAReference) {
  FutureHandle with_last_result = api_.AllocateFuture(0);
  FutureHandle without = api_.AllocateFuture(-1);
  EXPECT_EQ(with_last_result.id(), 1u);
  EXPECT_EQ(without.id(), 2u);
  // Ids are predictable because they count up from 1 in each API. These handles have no API and
  // hold nothing, so they can outlast the records they name.
  const FutureHandle first_id(1, nullptr);
  const FutureHandle second_id(2, nullptr);
  with_last_result = FutureHandle();
  without = FutureHandle();
  // The last result still holds the first; nothing holds the second.
  EXPECT_EQ(api_.GetFutureStatus(first_id), kFutureStatusPending);
  EXPECT_EQ(api_.GetFutureStatus(second_id), kFutureStatusInvalid);
  EXPECT_EQ(api_.GetErrorCode(second_id), -1);
  EXPECT_STREQ(api_.GetErrorMessage(second_id), "Invalid Future");
  EXPECT_EQ(api_.GetResultData(second_id), nullptr);
}

TEST_F(FutureTest, FutureGoesWithItsLastHolderAndFreesItsData) {
  // Static because a lambda with captures would not convert to the plain function pointer
  // DataDeleteFn. It is reset below so that a repeated run of the test starts from 0.
  static int deleted;
  deleted = 0;
  int value = 7;
  FutureHandle handle = api_.AllocateFuture(-1, &value, [](void*) { ++deleted; });
  const FutureHandle id_only(handle.id(), nullptr);
  // The Future takes a reference of its own, separate from the one in the handle.
  Future future(&api_, handle);
  EXPECT_EQ(future.result_data(), nullptr);  // Pending: no data yet.
  api_.CompleteFuture(handle, 5, "failed");
  EXPECT_EQ(future.status(), kFutureStatusComplete);
  EXPECT_EQ(future.error(), 5);
  EXPECT_STREQ(future.error_message(), "failed");
  EXPECT_EQ(future.result_data(), &value);
  // From here the Future is the only holder. The copy then adds a second one, so Release() is not
  // the last drop and the data must survive it; clearing the copy is.
  handle = FutureHandle();
  Future copy = future;
  future.Release();
  EXPECT_EQ(future.status(), kFutureStatusInvalid);
  EXPECT_EQ(deleted, 0);
  copy = Future();
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(api_.GetFutureStatus(id_only), kFutureStatusInvalid);
}

TEST_F(FutureTest, NoMessageCompletesWithEmptyText) {
  FutureHandle handle = api_.AllocateFuture(-1);
  api_.CompleteFuture(handle, 0, nullptr);
  EXPECT_STREQ(api_.GetErrorMessage(handle), "");
}

TEST_F(FutureTest, MovedHandleCarriesTheReference) {
  FutureHandle source = api_.AllocateFuture(-1);
  const FutureHandle id_only(source.id(), nullptr);
  FutureHandle target(std::move(source));
  // The moved-from handle is left empty, so its destructor has nothing to drop. Id 0 is never
  // given to a record.
  EXPECT_EQ(source.id(), 0u);
  EXPECT_EQ(source.api(), nullptr);
  FutureHandle assigned;
  assigned = std::move(target);
  EXPECT_EQ(api_.GetFutureStatus(id_only), kFutureStatusPending);
  // One drop ends the record after two moves, so moving passed the reference on and added none.
  assigned = kInvalidFutureHandle;
  EXPECT_EQ(api_.GetFutureStatus(id_only), kFutureStatusInvalid);
}

TEST_F(FutureTest, CallbacksRunSingleFirstThenListInOrder) {
  FutureHandle handle = api_.AllocateFuture(-1);
  api_.AddCompletionCallback(handle, Trace::Record, trace_.NewTag("list 1"), Trace::Forget, false);
  // Registered second but expected to run first: the single callback has its own slot ahead of the
  // list.
  api_.AddCompletionCallback(handle, Trace::Record, trace_.NewTag("single"), Trace::Forget, true);
  api_.AddCompletionCallback(handle, Trace::Record, trace_.NewTag("list 2"), Trace::Forget, false);
  EXPECT_TRUE(trace_.events.empty());
  api_.CompleteFuture(handle, 3, nullptr);
  // Each callback's user data is deleted right after its run, before the next callback starts.
  EXPECT_EQ(trace_.events,
            (std::vector<std::string>{"run single 3", "delete single", "run list 1 3",
                                      "delete list 1", "run list 2 3", "delete list 2"}));
}

TEST_F(FutureTest, SecondSingleCallbackReplacesTheFirst) {
  FutureHandle handle = api_.AllocateFuture(-1);
  api_.AddCompletionCallback(handle, Trace::Record, trace_.NewTag("first"), Trace::Forget, true);
  api_.AddCompletionCallback(handle, Trace::Record, trace_.NewTag("second"), Trace::Forget, true);
  // The replaced callback's data is freed at registration already, without waiting for completion.
  EXPECT_EQ(trace_.events, (std::vector<std::string>{"delete first"}));
  api_.CompleteFuture(handle, 0, nullptr);
  EXPECT_EQ(trace_.events,
            (std::vector<std::string>{"delete first", "run second 0", "delete second"}));
}

TEST_F(FutureTest, CallbackOnCompleteFutureRunsAtOnceWithEmptyToken) {
  FutureHandle handle = api_.AllocateFuture(-1);
  api_.CompleteFuture(handle, 4, nullptr);
  for (bool single : {true, false}) {
    trace_.events.clear();
    detail::CallbackToken token = api_.AddCompletionCallback(
        handle, Trace::Record, trace_.NewTag("late"), Trace::Forget, single);
    // The callback has run and its data is gone before the call returns, so there is nothing left
    // for a token to remove.
    EXPECT_TRUE(token.empty());
    EXPECT_EQ(trace_.events, (std::vector<std::string>{"run late 4", "delete late"}));
  }
}

TEST_F(FutureTest, RemovedCallbackNeverRunsAndItsDataIsDeleted) {
  FutureHandle handle = api_.AllocateFuture(-1);
  detail::CallbackToken single = api_.AddCompletionCallback(
      handle, Trace::Record, trace_.NewTag("single"), Trace::Forget, true);
  detail::CallbackToken listed = api_.AddCompletionCallback(
      handle, Trace::Record, trace_.NewTag("listed"), Trace::Forget, false);
  // Sits in the same list as "listed" and shows that removing one entry leaves its neighbour in
  // place.
  api_.AddCompletionCallback(handle, Trace::Record, trace_.NewTag("kept"), Trace::Forget, false);
  api_.RemoveCompletionCallback(handle, single);
  api_.RemoveCompletionCallback(handle, listed);
  api_.RemoveCompletionCallback(handle, listed);  // No longer there: no effect.
  api_.CompleteFuture(handle, 0, nullptr);
  EXPECT_EQ(trace_.events, (std::vector<std::string>{"delete single", "delete listed", "run kept 0",
                                                     "delete kept"}));
}

TEST_F(FutureTest, CallbackKeepsOtherwiseUnheldFutureAlive) {
  FutureHandle handle = api_.AllocateFuture(-1);
  const FutureHandle id_only(handle.id(), nullptr);
  api_.AddCompletionCallback(handle, Trace::Record, trace_.NewTag("cb"), Trace::Forget, false);
  // Drops the only handle while the future is pending. The registered callback now keeps the
  // record, so completion has to go through the id alone, and the record goes once the callback
  // has run.
  handle = FutureHandle();
  EXPECT_EQ(api_.GetFutureStatus(id_only), kFutureStatusPending);
  api_.CompleteFuture(id_only, 1, nullptr);
  EXPECT_EQ(trace_.events, (std::vector<std::string>{"run cb 1", "delete cb"}));
  EXPECT_EQ(api_.GetFutureStatus(id_only), kFutureStatusInvalid);
}

TEST_F(FutureTest, CompletionFunctionsThroughFuture) {
  FutureHandle handle = api_.AllocateFuture(-1);
  Future future(&api_, handle);
  std::vector<std::string> runs;
  // OnCompletion fills the single slot and AddOnCompletion appends to the list, so the same order
  // rule holds as for the pointer callbacks.
  future.OnCompletion(
      [&](const Future& done) { runs.push_back("single " + std::to_string(done.error())); });
  Future::CallbackToken removed =
      future.AddOnCompletion([&](const Future&) { runs.push_back("removed"); });
  future.AddOnCompletion([&](const Future&) { runs.push_back("added"); });
  future.RemoveOnCompletion(removed);
  api_.CompleteFuture(handle, 2, nullptr);
  EXPECT_EQ(runs, (std::vector<std::string>{"single 2", "added"}));
  // Unknown id: the function is discarded, not run and not leaked.
  api_.AddCompletionFunction(
      FutureHandle(99, nullptr), [&](const Future&) { runs.push_back("x"); }, false);
  EXPECT_EQ(runs.size(), 2u);
}

TEST_F(FutureTest, CallbackMayCallBackIntoTheApi) {
  FutureHandle handle = api_.AllocateFuture(0);
  FutureHandle allocated_inside;
  // The temporary Future ends with this statement; the handle and the last result keep the record.
  // Capturing locals by reference works because the callback runs inside CompleteFuture() below,
  // on this thread.
  Future(&api_, handle).OnCompletion([&](const Future& done) {
    EXPECT_EQ(done.status(), kFutureStatusComplete);
    // Must come before the allocation below. The one existing future is complete here, so only the
    // running callback can make the answer false; a new pending future would hide that.
    EXPECT_FALSE(api_.IsSafeToDelete());  // A callback is running.
    allocated_inside = api_.AllocateFuture(1);
  });
  api_.CompleteFuture(handle, 0, nullptr);
  EXPECT_EQ(api_.GetFutureStatus(allocated_inside), kFutureStatusPending);
}

TEST_F(FutureTest, LastResultOfPendingFutureIsAProxyPerCall) {
  FutureHandle handle = api_.AllocateFuture(0);
  Future first = api_.LastResult(0);
  Future second = api_.LastResult(0);
  // Each call made while the future is pending gives a proxy with its own id, different from the
  // other proxy and from the subject.
  EXPECT_NE(first.handle().id(), second.handle().id());
  EXPECT_NE(first.handle().id(), handle.id());
  EXPECT_EQ(first.status(), kFutureStatusPending);
  api_.CompleteFuture(handle, 3, "x");
  for (const Future* proxy : {&first, &second}) {
    EXPECT_EQ(proxy->status(), kFutureStatusComplete);
    EXPECT_EQ(proxy->error(), 3);
    EXPECT_STREQ(proxy->error_message(), "x");
  }
  // Complete now: the last result itself.
  EXPECT_EQ(api_.LastResult(0).handle().id(), handle.id());
  EXPECT_EQ(api_.LastResult(1).status(), kFutureStatusInvalid);  // Never allocated.
}

TEST_F(FutureTest, ProxyCallbacksRunWhenSubjectCompletes) {
  FutureHandle handle = api_.AllocateFuture(0);
  Future proxy = api_.LastResult(0);
  int runs = 0;
  // The callback is registered on the proxy, yet completing the subject runs it, with the
  // subject's error passed on.
  proxy.OnCompletion([&](const Future& done) {
    EXPECT_EQ(done.error(), 6);
    ++runs;
  });
  api_.CompleteFuture(handle, 6, nullptr);
  EXPECT_EQ(runs, 1);
}

TEST_F(FutureTest, QueriesOfIsReferencedExternallyAndIsSafeToDelete) {
  EXPECT_FALSE(api_.IsReferencedExternally());
  EXPECT_TRUE(api_.IsSafeToDelete());
  FutureHandle handle = api_.AllocateFuture(0);
  EXPECT_TRUE(api_.IsReferencedExternally());
  EXPECT_FALSE(api_.IsSafeToDelete());
  api_.CompleteFuture(handle, 0, nullptr);
  // The handle is still held here: this query looks at pending futures and running callbacks, not
  // at references.
  EXPECT_TRUE(api_.IsSafeToDelete());
  handle = FutureHandle();
  EXPECT_FALSE(api_.IsReferencedExternally());  // Only the last result holds it.
}

TEST_F(FutureTest, BrokenInvariantsAreAsserted) {
  const struct {
    const char* name;
    void (*misuse)(ReferenceCountedFutureImpl* api);
    // Expected assertions in the order they are logged; nullptr marks an unused place. A row can
    // have two because the recorder lets the call go on after a failed condition, and a second
    // check then fails too.
    const char* assertions[2];
  } cases[] = {
      {"completing twice",
       [](ReferenceCountedFutureImpl* api) {
         FutureHandle handle = api->AllocateFuture(-1);
         api->CompleteFuture(handle, 0, nullptr);
         api->CompleteFuture(handle, 0, nullptr);
       },
       {"GetFutureStatus(handle) == kFutureStatusPending",
        "backing->status != kFutureStatusComplete"}},
      {"data without delete function",
       [](ReferenceCountedFutureImpl* api) {
         static int data;
         api->AllocateFuture(-1, &data, nullptr);
       },
       {"data_delete_fn != nullptr", nullptr}},
      {"context data without delete function",
       [](ReferenceCountedFutureImpl* api) {
         static int context;
         FutureHandle handle = api->AllocateFuture(-1);
         api->SetContextData(handle, &context, nullptr);
       },
       {"(delete_context_data_fn != nullptr) || (context_data == nullptr)",
        "context_data_delete_fn != nullptr"}},
      {"last result out of range",
       [](ReferenceCountedFutureImpl* api) {
         // With two functions, index 2 is the first one out of range. The call still returns, with
         // an invalid Future.
         EXPECT_EQ(api->LastResult(2).status(), kFutureStatusInvalid);
       },
       {"function_index < last_results.size()", nullptr}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the assertions of earlier rows would be counted again.
    log_.Clear();
    {
      // Each row gets a fresh API, destroyed before the comparison so that messages from its
      // destruction count as well.
      ReferenceCountedFutureImpl api(2);
      c.misuse(&api);
    }
    std::vector<std::string> expected;
    for (const char* assertion : c.assertions) {
      if (assertion != nullptr) expected.push_back(assertion);
    }
    EXPECT_EQ(log_.messages(kLogLevelAssert), expected);
    // Compares all levels, so a stray warning next to the expected assertions fails the row.
    EXPECT_EQ(log_.messages(), expected);
  }
}

TEST_F(FutureTest, DestroyingApiWarnsOnlyForFuturesHeldByHandles) {
  auto api = std::make_unique<ReferenceCountedFutureImpl>(1);
  FutureHandle held_by_handle = api->AllocateFuture(-1);
  FutureHandle other = api->AllocateFuture(0);
  Future held_by_future(api.get(), other);
  // Leaves the second future held by the last result and a Future only, neither of which may cause
  // a warning.
  other = FutureHandle();
  api.reset();
  const std::vector<std::string> warnings = log_.messages(kLogLevelWarning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(log_.messages().size(), 1u);
  // rfind with position 0 can match only at the start, so this is a prefix test. It stops at "0x"
  // because the address after it changes from run to run.
  EXPECT_EQ(warnings[0].rfind("Future with handle 1 still exists though its backing API 0x", 0),
            0u);
  EXPECT_NE(
      warnings[0].find(
          " is being deleted. Please call Future::Release() before deleting the backing API."),
      std::string::npos);
  // Destruction detached the handle, so its own destructor will not call into the freed API.
  EXPECT_EQ(held_by_handle.api(), nullptr);
  EXPECT_EQ(held_by_future.status(), kFutureStatusInvalid);
}

TEST_F(FutureTest, ProxyAndSubjectKeepEachOtherAliveUntilApiGoes) {
  auto api = std::make_unique<ReferenceCountedFutureImpl>(1);
  FutureHandle subject = api->AllocateFuture(0);
  const uint64_t subject_id = subject.id();
  Future proxy = api->LastResult(0);
  subject = FutureHandle();
  proxy.Release();
  // No handle or Future is left outside, but the pending proxy and its subject still hold each
  // other, and those references count as external.
  EXPECT_TRUE(api->IsReferencedExternally());
  api.reset();
  const std::vector<std::string> messages = log_.messages();
  // Two records remained but one message is expected, and it names the subject.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("Future with handle " + std::to_string(subject_id) + " ", 0), 0u);
}

TEST_F(FutureTest, MarkedApiDeletesItselfAfterNextCompletion) {
  // A raw pointer because the API deletes itself below; a smart pointer would delete it a second
  // time.
  auto* api = new ReferenceCountedFutureImpl(1);
  // Held by the last result only, so nothing outside refers to the API once it is gone.
  const FutureHandle handle(api->AllocateFuture(0).id(), nullptr);
  api->MarkForDeletion();
  api->CompleteFuture(handle, 0, nullptr);  // Deletes api; the sanitizers report a leak otherwise.
}

// One thread completes futures in turn while others copy, drop and query Futures of them and add
// and remove completion callbacks. Every callback's user data is deleted exactly once and
// callbacks that are never removed run exactly once.
TEST_F(FutureTest, StressCompletionAgainstCallbacksAndCopies) {
  constexpr int kFutures = 1000;
  constexpr int kThreads = 4;
  auto api = std::make_unique<ReferenceCountedFutureImpl>(1);
  std::vector<FutureHandle> handles;
  // Even futures also become the last result of function 0, so the last result keeps changing
  // hands while other threads ask for it.
  for (int i = 0; i < kFutures; ++i) handles.push_back(api->AllocateFuture(i % 2 == 0 ? 0 : -1));
  std::atomic<int> added{0};
  std::atomic<int> kept_added{0};
  std::atomic<int> kept_runs{0};
  std::atomic<int> removed_side_runs{0};  // Runs that beat their removal; not checked.
  std::atomic<int> deleted{0};

  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Seeding with the thread number makes the random choices repeatable, though not the
      // interleaving.
      std::mt19937 random(t);
      const bool removes = t % 2 == 0;
      // Each thread starts elsewhere, so it meets pending and complete futures.
      const int start = static_cast<int>(random() % kFutures);
      for (int n = 0; n < kFutures; ++n) {
        // Wraps around so that each thread visits every future once: with start 990, n = 15 gives
        // 1005 % 1000 = 5.
        const int i = (start + n) % kFutures;
        Future future(api.get(), handles[i]);
        Future copy = future;
        std::vector<Future> copies(3, copy);
        copies[random() % 3] = Future();
        struct Counter {
          std::atomic<int>* runs;
          std::atomic<int>* deleted;
        };
        ++added;
        // Threads 0 and 2 remove their callbacks and threads 1 and 3 keep them, so added ends at
        // 4000 and kept_added at 2000.
        if (!removes) ++kept_added;
        Future::CallbackToken token = api->AddCompletionCallback(
            handles[i],
            [](const Future& done, void* data) {
              EXPECT_EQ(done.status(), kFutureStatusComplete);
              ++*static_cast<Counter*>(data)->runs;
            },
            new Counter{removes ? &removed_side_runs : &kept_runs, &deleted},
            [](void* data) {
              ++*static_cast<Counter*>(data)->deleted;
              delete static_cast<Counter*>(data);
            },
            false);
        // The callback may already have run, in which case the removal does nothing. Either way
        // the user data must be deleted once.
        if (removes) {
          api->RemoveCompletionCallback(handles[i], token);
        }
        EXPECT_NE(copy.status(), kFutureStatusInvalid);
        // The returned Future is dropped at once; if the last result is still pending, this
        // creates and releases a proxy while the completer is at work.
        if (random() % 4 == 0) api->LastResult(0);
      }
    });
  }
  std::thread completer([&] {
    for (int i = 0; i < kFutures; ++i) {
      api->CompleteFuture(handles[i], i, nullptr);
      std::this_thread::yield();
    }
  });
  completer.join();
  // All threads must have ended before the handles are cleared, because they read the vector
  // without a lock.
  for (std::thread& thread : threads) thread.join();
  handles.clear();
  api.reset();
  // Checked after the API is gone, so user data deleted as late as its destruction is counted too.
  EXPECT_EQ(deleted, added);
  EXPECT_EQ(kept_runs, kept_added);
}

}  // namespace
}  // namespace firebase
