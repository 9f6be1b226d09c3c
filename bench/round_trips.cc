/*
 * Merges and summarises samples; rates use the sample count, not the count requested.
 */
#include "bench/round_trips.h"

#include <algorithm>

namespace bench {

void RoundTrips::Add(const RoundTrips& more) {
  samples_ns.insert(samples_ns.end(), more.samples_ns.begin(), more.samples_ns.end());
  elapsed_ns += more.elapsed_ns;
  cpu_ns += more.cpu_ns;
}

double RoundTrips::PercentileMicros(double fraction) {
  if (samples_ns.empty()) return 0;
  // Truncates to a lower rank: 10 samples at 0.9 give 8.1, so index 8, the ninth smallest.
  const size_t index = static_cast<size_t>(fraction * static_cast<double>(samples_ns.size() - 1));
  std::nth_element(samples_ns.begin(), samples_ns.begin() + index, samples_ns.end());
  return static_cast<double>(samples_ns[index]) / 1000.0;
}

double RoundTrips::PerSecond() const {
  if (elapsed_ns == 0) return 0;
  return 1e9 * static_cast<double>(samples_ns.size()) / static_cast<double>(elapsed_ns);
}

double RoundTrips::CpuMicrosEach() const {
  // A failed clock read can return 0, leaving a difference of zero or less.
  if (cpu_ns <= 0 || samples_ns.empty()) return 0;
  return static_cast<double>(cpu_ns) / static_cast<double>(samples_ns.size()) / 1000.0;
}

}  // namespace bench
