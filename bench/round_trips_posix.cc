/*
 * Reads the POSIX CPU clocks as nanoseconds.
 */
#include <ctime>

#include "bench/round_trips.h"

namespace bench {

namespace {

int64_t CpuNs(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  // Widened before multiplying, so a 32-bit tv_sec cannot overflow.
  return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

}  // namespace

int64_t ProcessCpuNs() { return CpuNs(CLOCK_PROCESS_CPUTIME_ID); }

int64_t ThreadCpuNs() { return CpuNs(CLOCK_THREAD_CPUTIME_ID); }

}  // namespace bench
