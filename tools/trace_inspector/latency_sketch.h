// LatencySketch: the distribution of a channel's answer times in bounded memory, a log-bucketed
// histogram. Times below kExactBelow microseconds are counted exactly; above, each power of two
// is split into kSubBuckets buckets, and a quantile is reported as its bucket's midpoint, within
// kRelativeError of a true value of that rank. The minimum and maximum are exact. At most
// kExactBelow + 57 * kSubBuckets counters (30 KiB), whatever the number of values. One owner.
#ifndef TOOLS_TRACE_INSPECTOR_LATENCY_SKETCH_H_
#define TOOLS_TRACE_INSPECTOR_LATENCY_SKETCH_H_

#include <cstdint>
#include <vector>

namespace trace_inspector {

class LatencySketch {
 public:
  static constexpr int64_t kExactBelow = 128;
  static constexpr int kSubBuckets = 64;
  // Half a bucket's width over its lower bound: 1 / (2 * kSubBuckets).
  static constexpr double kRelativeError = 1.0 / (2 * kSubBuckets);

  // Adds one time; negative times count as 0.
  void Add(int64_t micros);

  uint64_t count() const { return count_; }
  int64_t min() const { return min_; }
  int64_t max() const { return max_; }

  // The nearest-rank `percent` percentile (1 to 100): the value of rank
  // ceil(percent * count / 100), within kRelativeError, between min() and max(). 0 when empty.
  int64_t Percentile(int percent) const;

 private:
  std::vector<uint64_t> buckets_;  // Grown to the highest bucket used.
  uint64_t count_ = 0;
  int64_t min_ = 0;
  int64_t max_ = 0;
};

}  // namespace trace_inspector

#endif  // TOOLS_TRACE_INSPECTOR_LATENCY_SKETCH_H_
