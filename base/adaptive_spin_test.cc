#include "base/adaptive_spin.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace tavrolin {
namespace {

using Duration = SpinBudget::Duration;
using std::chrono::microseconds;
using std::chrono::seconds;

// A budget whose recent gaps were all `gap`.
SpinBudget BudgetAfterGaps(Duration gap, int count = 40) {
  SpinBudget budget;
  for (int i = 0; i < count; ++i) budget.NoteWoken(gap);
  return budget;
}

// How many waits in a row do not spin, up to `limit`.
uint32_t WaitsWithoutSpin(SpinBudget& budget, uint32_t limit = 1000) {
  uint32_t waits = 0;
  while (waits < limit && budget.NextSpin() == Duration::zero()) ++waits;
  return waits;
}

// The spin lasts four times the recent gaps and two microseconds, capped; none until a few short
// gaps have been seen.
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
      {"three short gaps: capped at the maximum", microseconds(2), 3, SpinBudget::kMaxSpin},
      {"steady 2 us gaps", microseconds(2), 40, microseconds(10)},
      {"answers at once", Duration::zero(), 40, microseconds(2)},
      {"negative gaps count as none", microseconds(-5), 40, microseconds(2)},
      {"steady gaps as long as the maximum", SpinBudget::kMaxSpin, 40, Duration::zero()},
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
  for (int i = 0; i < 3; ++i) budget.NoteWoken(seconds(10));
  EXPECT_EQ(budget.NextSpin(), Duration::zero());
  for (int i = 0; i < 3; ++i) budget.NoteWoken(microseconds(2));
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

// A fresh spinner sleeps at once; once work has followed closely it spins, looking until the work
// arrives, and a spin for work that never comes ends.
TEST(AdaptiveSpinTest, SpinsOnlyOnceWorkHasFollowedClosely) {
  AdaptiveSpin spin;
  int looks = 0;
  EXPECT_FALSE(spin.StartWait() && spin.SpinUntil([&looks] { return ++looks > 0; }));
  EXPECT_EQ(looks, 0);
  spin.NoteArrival();

  // Work that arrives right after each wait starts: the gaps are short, whatever the machine's
  // load does to a few of them.
  bool caught = false;
  for (int i = 0; i < 10000 && !caught; ++i) {
    looks = 0;
    caught = spin.StartWait() && spin.SpinUntil([&looks] { return ++looks == 3; });
    if (!caught) spin.NoteArrival();
  }
  ASSERT_TRUE(caught);
  EXPECT_EQ(looks, 3);

  EXPECT_FALSE(spin.StartWait() && spin.SpinUntil([] { return false; }));
}

}  // namespace
}  // namespace tavrolin
