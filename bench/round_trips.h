// Round-trip times of one benchmark and the processor time they took, shared by the messenger
// benchmarks of both platforms (messenger_bench on Linux, windows_messenger_bench on Windows).
// One thread fills and reads a RoundTrips; ProcessCpuNs and ThreadCpuNs may be called on any
// thread.

#ifndef BENCH_ROUND_TRIPS_H_
#define BENCH_ROUND_TRIPS_H_

#include <cstdint>
#include <vector>

namespace bench {

// Round-trip times of one benchmark, in nanoseconds, the wall time they took and the CPU time the
// process spent meanwhile (every thread's).
struct RoundTrips {
  std::vector<int64_t> samples_ns;
  int64_t elapsed_ns = 0;
  int64_t cpu_ns = 0;

  void Add(const RoundTrips& more);

  // The sample at `fraction` (0.5 for the median) in microseconds; 0 without samples. Reorders
  // the samples.
  double PercentileMicros(double fraction);

  // Round trips per second of wall time, and CPU microseconds per round trip; 0 when unknown.
  double PerSecond() const;
  double CpuMicrosEach() const;
};

// CPU time of every thread of the process so far, in nanoseconds (round_trips_posix.cc,
// round_trips_windows.cc).
int64_t ProcessCpuNs();
// CPU time of the calling thread so far, in nanoseconds.
int64_t ThreadCpuNs();

}  // namespace bench

#endif  // BENCH_ROUND_TRIPS_H_
