/*
 * Sums kernel and user time from the Windows time calls, giving 0 when a call fails.
 */
#include <windows.h>

#include "bench/round_trips.h"

namespace bench {
namespace {

int64_t Nanoseconds(const FILETIME& time) {
  ULARGE_INTEGER hundreds;
  hundreds.LowPart = time.dwLowDateTime;
  hundreds.HighPart = time.dwHighDateTime;
  // FILETIME counts 100 ns units, so 156250 becomes 15625000 ns.
  return static_cast<int64_t>(hundreds.QuadPart) * 100;
}

}  // namespace

int64_t ProcessCpuNs() {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
  // Both are durations, so they can be added.
  return Nanoseconds(kernel) + Nanoseconds(user);
}

int64_t ThreadCpuNs() {
  FILETIME created, exited, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
  return Nanoseconds(kernel) + Nanoseconds(user);
}

}  // namespace bench
