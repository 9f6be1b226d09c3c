#include "base/adaptive_spin.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace tavrolin {
namespace {

using Duration = SpinBudget::Duration;
using std::chrono::microseconds;
using std::chrono::seconds;

// A budget whose recent gaps were all `gap`.
SpinBudget BudgetAfterGaps(Duration gap, int count = 40) {
  SpinBudget budget;
  for (int i = 0; i < count; ++i) budget.NoteArrival(gap);
  return budget;
}

// How many waits in a row do not spin, up to `limit`.
uint32_t WaitsWithoutSpin(SpinBudget& budget, uint32_t limit = 1000) {
  uint32_t waits = 0;
  while (waits < limit && budget.NextSpin() == Duration::zero()) ++waits;
  return waits;
}

// The spin lasts four times the recent gaps and two microseconds, capped by the bound (the least
// one, before any wake-up is measured); none until a few short gaps have been seen.
TEST(SpinBudgetTest, FollowsTheRecentGaps) {
  struct Case {
    const char* name;
    Duration gap;
    int count;
    Duration expected;
  };
  const Case cases[] = {
      {"no gap seen yet", microseconds(2), 0, Duration::zero()},
      {"two short gaps after the start", microseconds(2), 2, Duration::zero()},
      {"three short gaps: capped at the bound", microseconds(2), 3, SpinBudget::kMinBound},
      {"steady 2 us gaps", microseconds(2), 40, microseconds(10)},
      {"answers at once", Duration::zero(), 40, microseconds(2)},
      {"negative gaps count as none", microseconds(-5), 40, microseconds(2)},
      {"steady gaps as long as the bound", SpinBudget::kMinBound, 40, Duration::zero()},
  };
  for (const Case& test : cases) {
    SpinBudget budget = BudgetAfterGaps(test.gap, test.count);
    // The average is kept in whole nanoseconds, rounded towards the old one: allow a few.
    EXPECT_NEAR(static_cast<double>(budget.NextSpin().count()),
                static_cast<double>(test.expected.count()), 20)
        << test.name;
  }
}

TEST(SpinBudgetTest, LongGapsStopTheSpinAndShortOnesBringItBack) {
  SpinBudget budget = BudgetAfterGaps(microseconds(2));
  for (int i = 0; i < 3; ++i) budget.NoteArrival(seconds(10));
  EXPECT_EQ(budget.NextSpin(), Duration::zero());
  for (int i = 0; i < 3; ++i) budget.NoteArrival(microseconds(2));
  EXPECT_GT(budget.NextSpin(), Duration::zero());
}

// A spin that runs out once costs nothing more; spins that run out in a row skip 1, 2, 4, ...
// waits, up to the longest back-off; one catch ends the back-off.
TEST(SpinBudgetTest, SpinsThatRunOutBackOffUntilOneCatches) {
  SpinBudget budget = BudgetAfterGaps(microseconds(2));
  std::vector<uint32_t> skipped;
  for (int i = 0; i < 11; ++i) {
    ASSERT_GT(budget.NextSpin(), Duration::zero());
    budget.NoteRanOut();
    skipped.push_back(WaitsWithoutSpin(budget));
  }
  EXPECT_EQ(skipped, (std::vector<uint32_t>{0, 1, 2, 4, 8, 16, 32, 64, 128, 256, 256}));

  budget.NoteCaught(microseconds(2));
  budget.NoteRanOut();
  EXPECT_EQ(WaitsWithoutSpin(budget), 0u);
  budget.NoteRanOut();
  EXPECT_EQ(WaitsWithoutSpin(budget), 1u);
}

// The bound is twice the wake-ups measured, within its limits, from the first one on; a wake-up
// does not count in the gap it ends, so a thread whose work came at once after each wait spins
// after a few, however slow the wake-ups were.
TEST(SpinBudgetTest, TheBoundIsTwiceTheWakeUpsAndWakeUpsAreNoGap) {
  struct Case {
    const char* name;
    Duration wake_up;
    Duration expected_bound;
  };
  const Case cases[] = {
      {"fast wake-ups: the least bound", microseconds(3), SpinBudget::kMinBound},
      {"wake-ups of 30 us", microseconds(30), microseconds(60)},
      {"wake-ups slower than the largest bound", seconds(1), SpinBudget::kMaxBound},
      {"no wake-up at all", Duration::zero(), SpinBudget::kMinBound},
  };
  for (const Case& test : cases) {
    SpinBudget budget;
    for (int i = 0; i < 100; ++i) budget.NoteWoken(Duration::zero(), test.wake_up);
    // The averages are kept in whole nanoseconds, rounded towards the old one: allow a few.
    EXPECT_NEAR(static_cast<double>(budget.Bound().count()),
                static_cast<double>(test.expected_bound.count()), 100)
        << test.name;
    EXPECT_NEAR(static_cast<double>(budget.NextSpin().count()), 2000, 20) << test.name;
  }

  // The first wake-up measured sets the bound at once.
  SpinBudget budget;
  budget.NoteWoken(Duration::zero(), microseconds(30));
  EXPECT_EQ(budget.Bound(), microseconds(60));
}

// A thread that expects an answer spins for the whole bound, whatever its gaps were, unless it is
// backing off.
TEST(SpinBudgetTest, AnExpectedAnswerIsWaitedForTheWholeBoundUnlessBackingOff) {
  SpinBudget budget = BudgetAfterGaps(seconds(10));
  for (int i = 0; i < 100; ++i) budget.NoteWoken(seconds(10), microseconds(30));
  ASSERT_EQ(budget.NextSpin(), Duration::zero());
  EXPECT_EQ(budget.NextSpin(/*answer_expected=*/true), budget.Bound());

  budget.NoteRanOut();
  EXPECT_EQ(budget.NextSpin(/*answer_expected=*/true), budget.Bound());
  budget.NoteRanOut();
  EXPECT_EQ(budget.NextSpin(/*answer_expected=*/true), Duration::zero());
  EXPECT_EQ(budget.NextSpin(/*answer_expected=*/true), budget.Bound());
}

// A fresh spinner sleeps at once; once work has followed closely it spins, looking until the work
// arrives, and a spin for work that never comes ends.
TEST(AdaptiveSpinTest, SpinsOnlyOnceWorkHasFollowedClosely) {
  AdaptiveSpin spin;
  int looks = 0;
  EXPECT_FALSE(spin.StartWait() && spin.SpinUntil([&looks] { return ++looks > 0; }));
  EXPECT_EQ(looks, 0);
  spin.NoteWokenBy(AdaptiveSpin::Clock::now());

  // Work that arrives right after each wait starts: the gaps are short, whatever the machine's
  // load does to a few of them.
  bool caught = false;
  for (int i = 0; i < 10000 && !caught; ++i) {
    looks = 0;
    caught = spin.StartWait() && spin.SpinUntil([&looks] { return ++looks == 3; });
    if (!caught) spin.NoteWokenBy(AdaptiveSpin::Clock::now());
  }
  ASSERT_TRUE(caught);
  EXPECT_EQ(looks, 3);

  EXPECT_FALSE(spin.StartWait() && spin.SpinUntil([] { return false; }));
}

// Work posted right after each wait started, whose wake-ups were slow (a sleeping thread woken on
// an idle processor): the gaps are short all the same, and the thread spins after a few.
TEST(AdaptiveSpinTest, SlowWakeUpsDoNotKeepTheThreadAsleep) {
  using std::chrono::microseconds;
  AdaptiveSpin spin;
  // Sleeps for `gap`, posts, and wakes the thread after `wake_up`; returns whether it spun.
  const auto wait = [&spin](microseconds gap, microseconds wake_up) {
    const bool spun = spin.StartWait();
    if (spun) spin.SpinUntil([] { return false; });
    std::this_thread::sleep_for(gap);
    const AdaptiveSpin::Clock::time_point posted_at = AdaptiveSpin::Clock::now();
    std::this_thread::sleep_for(wake_up);
    spin.NoteWokenBy(posted_at);
    return spun;
  };
  // Long gaps first, while the spin learns how slow the wake-ups are.
  for (int i = 0; i < 50; ++i) wait(microseconds(300), microseconds(200));
  // Tries until the machine's load leaves a few gaps short in a row.
  bool spun = false;
  for (int i = 0; i < 1000 && !spun; ++i) spun = wait(microseconds(0), microseconds(200));
  EXPECT_TRUE(spun);
}

}  // namespace
}  // namespace tavrolin
