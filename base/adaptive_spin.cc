#include "base/adaptive_spin.h"

#include <algorithm>

namespace tavrolin {

SpinBudget::Duration SpinBudget::NextSpin() {
  if (waits_to_skip_ > 0) {
    --waits_to_skip_;
    return Duration::zero();
  }
  if (average_gap_ns_ >= kMaxSpin.count()) return Duration::zero();
  // Four times the average, and two microseconds for the gaps of a thread that answers at once:
  // a gap a little longer than usual is still caught.
  return std::min(kMaxSpin, Duration(4 * average_gap_ns_ + 2000));
}

void SpinBudget::NoteCaught(Duration gap) {
  back_off_ = 0;
  NoteGap(gap);
}

void SpinBudget::NoteRanOut() {
  waits_to_skip_ = back_off_;
  back_off_ = std::clamp<uint32_t>(2 * back_off_, 1, kLongestBackOff);
}

void SpinBudget::NoteWoken(Duration gap) { NoteGap(gap); }

void SpinBudget::NoteGap(Duration gap) {
  const int64_t gap_ns = std::clamp<int64_t>(gap.count(), 0, kLongestGapNs);
  average_gap_ns_ += (gap_ns - average_gap_ns_) / 4;
}

void AdaptiveSpin::NoteArrival() {
  if (!sleeping_) return;
  sleeping_ = false;
  budget_.NoteWoken(
      std::chrono::duration_cast<SpinBudget::Duration>(Clock::now() - waiting_since_));
}

void AdaptiveSpin::Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

}  // namespace tavrolin
