/*
 * Drives ModuleInitializer through scripted steps, then checks the per-owner future sets. Each
 * step appends its number to the vector passed as context and returns a fixed result, so the
 * vector shows which steps ran and where the run stopped. The tests compare that order with the
 * returned future's status and the recorded log lines.
 */
#include "firebase_app/app/module_initializer.h"

#include <gtest/gtest.h>

#include <vector>

#include "firebase_app/app/owner_futures.h"
#include "firebase_app/testing/log_recorder.h"

namespace firebase {
namespace {

// No App exists at this address: it may be compared with null or passed on, but never
// dereferenced.
App* const kApp = reinterpret_cast<App*>(0x1000);

// The steps record their calls in the context, a vector of step numbers.
template <int kStep, InitResult kResult>
InitResult Step(App*, void* context) {
  // The cast is unchecked, so a test using these steps must pass a std::vector<int>* as context.
  static_cast<std::vector<int>*>(context)->push_back(kStep);
  return kResult;
}

using Line = LogRecorder::Line;

class ModuleInitializerTest : public testing::Test {
 protected:
  LogRecorder log_{LogGetLevel()};
  ModuleInitializer initializer_;
  std::vector<int> calls_;
};

TEST_F(ModuleInitializerTest, AllStepsSucceedingCompletesTheFuture) {
  const ModuleInitializer::InitStep steps[] = {Step<1, kInitResultSuccess>,
                                               Step<2, kInitResultSuccess>};
  Future future = initializer_.Initialize(kApp, &calls_, steps, 2);
  EXPECT_EQ(calls_, (std::vector<int>{1, 2}));
  EXPECT_EQ(future.status(), kFutureStatusComplete);
  EXPECT_EQ(future.error(), 0);
  EXPECT_EQ(initializer_.LastInitializeResult().status(), kFutureStatusComplete);
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(ModuleInitializerTest, UnfinishedStepStopsAndLaterCallsStartNothing) {
  // Result 2 counts as neither success nor a missing dependency: the run stops at step 2 without a
  // log line, and step 3 is not called.
  const ModuleInitializer::InitStep steps[] = {Step<1, kInitResultSuccess>,
                                               Step<2, static_cast<InitResult>(2)>,
                                               Step<3, kInitResultSuccess>};
  Future first = initializer_.Initialize(kApp, &calls_, steps, 3);
  EXPECT_EQ(calls_, (std::vector<int>{1, 2}));
  EXPECT_EQ(first.status(), kFutureStatusPending);
  // The first future is still pending, so step 4 does not run and this future is pending too.
  Future second = initializer_.Initialize(kApp, &calls_, Step<4, kInitResultSuccess>);
  EXPECT_EQ(calls_, (std::vector<int>{1, 2}));
  EXPECT_EQ(second.status(), kFutureStatusPending);
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(ModuleInitializerTest, MissingDependencyIsAssertedAndLeavesFuturePending) {
  Future future =
      initializer_.Initialize(kApp, &calls_, Step<1, kInitResultFailedMissingDependency>);
  EXPECT_EQ(future.status(), kFutureStatusPending);
  const std::vector<Line> expected{
      {kLogLevelAssert, "init_result != kInitResultFailedMissingDependency"}};
  EXPECT_EQ(log_.lines(), expected);
}

TEST_F(ModuleInitializerTest, NullArgumentsAreAsserted) {
  EXPECT_EQ(initializer_.Initialize(kApp, &calls_, nullptr, 1).status(), kFutureStatusInvalid);
  EXPECT_EQ(initializer_.Initialize(kApp, &calls_, ModuleInitializer::InitStep{nullptr}).status(),
            kFutureStatusInvalid);
  // The two refused calls left nothing pending, so this one still runs its step and completes.
  Future future = initializer_.Initialize(nullptr, &calls_, Step<1, kInitResultSuccess>);
  EXPECT_EQ(future.status(), kFutureStatusComplete);  // A null app is reported, not refused.
  const std::vector<Line> expected{{kLogLevelAssert, "init_fns != nullptr"},
                                   {kLogLevelAssert, "init_fn != nullptr"},
                                   {kLogLevelAssert, "app != nullptr"}};
  EXPECT_EQ(log_.lines(), expected);
}

TEST_F(ModuleInitializerTest, FuturesEndWithTheInitializer) {
  Future future;
  {
    ModuleInitializer initializer;
    // Result 5 leaves the future unfinished, so the initializer is destroyed while it is pending.
    future = initializer.Initialize(kApp, &calls_, Step<1, static_cast<InitResult>(5)>);
    EXPECT_EQ(future.status(), kFutureStatusPending);
  }
  EXPECT_EQ(future.status(), kFutureStatusInvalid);
}

TEST(OwnerFuturesTest, OneApiPerOwnerUntilReleased) {
  int owner_a = 0;
  int owner_b = 0;
  ReferenceCountedFutureImpl* a = AcquireOwnerFutures(&owner_a, 2);
  // The count matters only on creation: this call asks for 5 but gets the set made with 2.
  EXPECT_EQ(AcquireOwnerFutures(&owner_a, 5), a);
  EXPECT_NE(AcquireOwnerFutures(&owner_b, 1), a);
  Future future(a, a->AllocateFuture(1));
  ReleaseOwnerFutures(&owner_a);
  ReleaseOwnerFutures(&owner_a);  // Already gone: no effect.
  EXPECT_EQ(future.status(), kFutureStatusInvalid);
  // A new set has no result for index 0 yet. Its address is not compared with the old one, since
  // the allocator may reuse it.
  EXPECT_EQ(AcquireOwnerFutures(&owner_a, 1)->LastResult(0).status(), kFutureStatusInvalid);
  ReleaseOwnerFutures(&owner_a);
  ReleaseOwnerFutures(&owner_b);
}

}  // namespace
}  // namespace firebase
