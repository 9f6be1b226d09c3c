#include "base/adaptive_spin.h"

#include <algorithm>
#include <thread>

namespace tavrolin {

SpinBudget::Duration SpinBudget::budget() const {
  if (average_gap_ns_ >= kMaxSpin.count()) return Duration::zero();
  // Twice the average, and a microsecond for the gaps of a thread that answers at once.
  return std::min(kMaxSpin, Duration(2 * average_gap_ns_ + 1000));
}

void SpinBudget::NoteGap(Duration gap) {
  const int64_t gap_ns = std::min<int64_t>(std::max<int64_t>(gap.count(), 0), kLongestGapNs);
  average_gap_ns_ += (gap_ns - average_gap_ns_) / 4;
}

void AdaptiveSpin::NoteArrival() {
  if (!waiting_) return;
  waiting_ = false;
  budget_.NoteGap(std::chrono::duration_cast<SpinBudget::Duration>(Clock::now() - out_of_work_at_));
}

void AdaptiveSpin::Relax(Clock::duration spun) {
  if (spun >= kPauseSpan) {
    std::this_thread::yield();
    return;
  }
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

}  // namespace tavrolin
