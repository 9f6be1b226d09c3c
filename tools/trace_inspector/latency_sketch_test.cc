/*
 * Feeds LatencySketch five sets of times and compares its percentiles with those of the sorted
 * values, then checks the empty and negative cases. The sets cover a single value, the exact
 * range, an even spread, a long tail and bucket edges. ExactPercentile uses the same rank formula
 * as the sketch, so the two differ by bucketing and not by rank.
 */
#include "tools/trace_inspector/latency_sketch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

namespace trace_inspector {
namespace {

// The nearest-rank percentile of `values`, computed from them all.
int64_t ExactPercentile(std::vector<int64_t> values, int percent) {
  std::sort(values.begin(), values.end());
  const size_t rank = std::max<size_t>(1, (percent * values.size() + 99) / 100);
  return values[rank - 1];
}

struct Distribution {
  const char* name;
  std::vector<int64_t> values;
};

std::vector<Distribution> Distributions() {
  // The fixed seed makes the engine's output the same on each run, so a failure can be repeated.
  std::mt19937_64 random(7);
  std::vector<int64_t> uniform, heavy, spread;
  std::uniform_int_distribution<int64_t> small(0, 5000);
  std::lognormal_distribution<double> tail(5.0, 2.0);
  for (int i = 0; i < 20000; ++i) {
    uniform.push_back(small(random));
    heavy.push_back(static_cast<int64_t>(tail(random)));
    // From 128 up, a power of two is its bucket's lower bound, where the midpoint is furthest off
    // in proportion: 2^19 is reported as 2^19 + 2^12, exactly 1/128 too high, which the check must
    // still accept.
    spread.push_back(int64_t{1} << (i % 40));
  }
  return {{"one value", {42}},
          {"exact range", {0, 1, 2, 3, 127, 5, 9, 100, 64, 64}},
          {"uniform", uniform},
          {"heavy tail", heavy},
          {"powers of two", spread}};
}

TEST(LatencySketchTest, PercentilesAreWithinTheStatedErrorOfTheExactOnes) {
  for (const Distribution& distribution : Distributions()) {
    SCOPED_TRACE(distribution.name);
    LatencySketch sketch;
    for (int64_t value : distribution.values) sketch.Add(value);
    EXPECT_EQ(sketch.count(), distribution.values.size());
    EXPECT_EQ(sketch.min(),
              *std::min_element(distribution.values.begin(), distribution.values.end()));
    EXPECT_EQ(sketch.max(),
              *std::max_element(distribution.values.begin(), distribution.values.end()));
    for (int percent : {1, 50, 90, 99, 100}) {
      const int64_t exact = ExactPercentile(distribution.values, percent);
      const int64_t reported = sketch.Percentile(percent);
      EXPECT_LE(std::abs(reported - exact), exact * LatencySketch::kRelativeError)
          << "p" << percent << ": " << reported << " for " << exact;
      // Below 128 a bucket stands for a single value, so no error is allowed.
      if (exact < LatencySketch::kExactBelow) {
        EXPECT_EQ(reported, exact) << "p" << percent;
      }
    }
  }
}

TEST(LatencySketchTest, EmptyAndNegative) {
  LatencySketch sketch;
  EXPECT_EQ(sketch.Percentile(50), 0);
  sketch.Add(-5);  // A clock step back counts as no time.
  EXPECT_EQ(sketch.min(), 0);
  EXPECT_EQ(sketch.Percentile(99), 0);
}

}  // namespace
}  // namespace trace_inspector
