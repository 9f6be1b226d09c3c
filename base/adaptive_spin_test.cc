#include "base/adaptive_spin.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace tavrolin {
namespace {

using std::chrono::microseconds;
using std::chrono::seconds;

struct BudgetCase {
  const char* name;
  std::vector<SpinBudget::Duration> gaps;
  SpinBudget::Duration expected;
};

// The budget follows the recent gaps: none until a few short ones, about twice their average,
// never over the maximum, and none again after a few long ones (an idle thread).
TEST(SpinBudgetTest, FollowsTheRecentGaps) {
  const SpinBudget::Duration kShort = microseconds(2);
  const BudgetCase cases[] = {
      {"no gap seen yet", {}, SpinBudget::Duration::zero()},
      {"two short gaps after the start", {kShort, kShort}, SpinBudget::Duration::zero()},
      {"three short gaps: capped at the maximum", {kShort, kShort, kShort}, SpinBudget::kMaxSpin},
      {"steady 2 us gaps: twice that and a microsecond",
       std::vector<SpinBudget::Duration>(40, kShort), microseconds(5)},
      {"answers at once: a microsecond",
       std::vector<SpinBudget::Duration>(40, SpinBudget::Duration::zero()), microseconds(1)},
      {"negative gaps count as none", std::vector<SpinBudget::Duration>(40, microseconds(-5)),
       microseconds(1)},
  };
  for (const BudgetCase& test : cases) {
    SpinBudget budget;
    for (SpinBudget::Duration gap : test.gaps) budget.NoteGap(gap);
    // The average is kept in whole nanoseconds: allow a few.
    EXPECT_NEAR(static_cast<double>(budget.budget().count()),
                static_cast<double>(test.expected.count()), 10)
        << test.name;
  }
}

TEST(SpinBudgetTest, LongGapsStopTheSpinAndShortOnesBringItBack) {
  SpinBudget budget;
  for (int i = 0; i < 40; ++i) budget.NoteGap(microseconds(2));
  ASSERT_GT(budget.budget(), SpinBudget::Duration::zero());
  for (int i = 0; i < 3; ++i) budget.NoteGap(seconds(10));
  EXPECT_EQ(budget.budget(), SpinBudget::Duration::zero());
  for (int i = 0; i < 3; ++i) budget.NoteGap(microseconds(2));
  EXPECT_GT(budget.budget(), SpinBudget::Duration::zero());
}

// A fresh spinner sleeps at once; once work has followed closely it spins, looking until the work
// arrives, and a spin for work that never comes ends.
TEST(AdaptiveSpinTest, SpinsOnlyOnceWorkHasFollowedClosely) {
  AdaptiveSpin spin;
  int looks = 0;
  EXPECT_FALSE(spin.SpinUntil([&looks] { return ++looks > 0; }));
  EXPECT_EQ(looks, 0);
  spin.NoteArrival();

  // Work that arrives right after each give-up: the gaps are short, whatever the machine's load
  // does to a few of them.
  bool spinning = false;
  for (int i = 0; i < 1000 && !spinning; ++i) {
    looks = 0;
    spinning = spin.SpinUntil([&looks] { return ++looks == 3; });
    if (!spinning) spin.NoteArrival();
  }
  ASSERT_TRUE(spinning);
  EXPECT_EQ(looks, 3);
  // Noted already by the spin.
  spin.NoteArrival();

  EXPECT_FALSE(spin.SpinUntil([] { return false; }));
}

}  // namespace
}  // namespace tavrolin
