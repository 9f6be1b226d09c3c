/*
 * Counts each time in a bucket chosen from its highest bit and the six bits below it, and answers
 * a percentile by walking the counts upward to the wanted rank. BucketOf never falls as the value
 * rises, so bucket order is value order. ValueOf must undo its index arithmetic, so the two change
 * together.
 */
#include "tools/trace_inspector/latency_sketch.h"

#include <algorithm>

namespace trace_inspector {
namespace {

constexpr int kSubBucketBits = 6;  // log2(kSubBuckets)
constexpr int kExactBits = 7;      // log2(kExactBelow)
static_assert(LatencySketch::kSubBuckets == 1 << kSubBucketBits, "sub-buckets");
static_assert(LatencySketch::kExactBelow == 1 << kExactBits, "exact range");

// The index of the highest bit set in `value`, which is not 0.
int HighestBit(uint64_t value) { return 63 - __builtin_clzll(value); }

// For 1000 the highest bit is 9 and (1000 >> 3) & 63 is 61, so the index is 128 + 2 * 64 + 61 =
// 317. ValueOf(317) finds lower bound 1000 and width 8, and returns 1004.
size_t BucketOf(int64_t value) {
  if (value < LatencySketch::kExactBelow) return static_cast<size_t>(value);
  const int exponent = HighestBit(static_cast<uint64_t>(value));
  const int64_t sub = (value >> (exponent - kSubBucketBits)) & (LatencySketch::kSubBuckets - 1);
  return static_cast<size_t>(LatencySketch::kExactBelow +
                             (exponent - kExactBits) * LatencySketch::kSubBuckets + sub);
}

// The midpoint of bucket `index`.
int64_t ValueOf(size_t index) {
  if (index < static_cast<size_t>(LatencySketch::kExactBelow)) return static_cast<int64_t>(index);
  const size_t above = index - LatencySketch::kExactBelow;
  const int exponent = static_cast<int>(above / LatencySketch::kSubBuckets) + kExactBits;
  const int64_t sub = static_cast<int64_t>(above % LatencySketch::kSubBuckets);
  const int shift = exponent - kSubBucketBits;
  const int64_t lower = (LatencySketch::kSubBuckets + sub) << shift;
  return lower + ((int64_t{1} << shift) >> 1);
}

}  // namespace

void LatencySketch::Add(int64_t micros) {
  // A negative value would become a huge index in BucketOf.
  micros = std::max<int64_t>(micros, 0);
  const size_t index = BucketOf(micros);
  if (index >= buckets_.size()) buckets_.resize(index + 1);
  ++buckets_[index];
  // count_ is still the old count here, so the first time replaces the initial zeros.
  min_ = count_ == 0 ? micros : std::min(min_, micros);
  max_ = count_ == 0 ? micros : std::max(max_, micros);
  ++count_;
}

int64_t LatencySketch::Percentile(int percent) const {
  if (count_ == 0) return 0;
  const uint64_t rank = std::max<uint64_t>(1, (static_cast<uint64_t>(percent) * count_ + 99) / 100);
  uint64_t seen = 0;
  for (size_t index = 0; index < buckets_.size(); ++index) {
    seen += buckets_[index];
    // A lone 1000 has midpoint 1004, which the clamp brings back to 1000.
    if (seen >= rank) return std::clamp(ValueOf(index), min_, max_);
  }
  return max_;
}

}  // namespace trace_inspector
