#include "base/adaptive_spin.h"

#include <algorithm>
#include <utility>

namespace tavrolin {

SpinBudget::Duration SpinBudget::NextSpin(bool answer_expected) {
  if (waits_to_skip_ > 0) {
    --waits_to_skip_;
    return Duration::zero();
  }
  const Duration bound = Bound();
  if (answer_expected) return bound;
  if (average_gap_ns_ >= bound.count()) return Duration::zero();
  // Four times the average, and two microseconds for the gaps of a thread that answers at once:
  // a gap a little longer than usual is still caught.
  return std::min(bound, Duration(4 * average_gap_ns_ + 2000));
}

SpinBudget::Duration SpinBudget::Bound() const {
  return std::clamp(Duration(2 * average_wake_up_ns_), kMinBound, kMaxBound);
}

void SpinBudget::NoteCaught(Duration gap) {
  back_off_ = 0;
  NoteGap(gap);
}

void SpinBudget::NoteRanOut() {
  waits_to_skip_ = back_off_;
  back_off_ = std::clamp<uint32_t>(2 * back_off_, 1, kLongestBackOff);
}

void SpinBudget::NoteArrival(Duration gap) { NoteGap(gap); }

void SpinBudget::NoteWoken(Duration gap, Duration wake_up) {
  NoteGap(gap);
  // A wake-up longer than the largest bound asks for that bound only; one delayed by the thread's
  // other work counts as no more than that.
  const int64_t wake_up_ns = std::clamp<int64_t>(wake_up.count(), 0, kMaxBound.count());
  average_wake_up_ns_ = std::exchange(wake_up_seen_, true)
                            ? average_wake_up_ns_ + (wake_up_ns - average_wake_up_ns_) / 8
                            : wake_up_ns;
}

void SpinBudget::NoteGap(Duration gap) {
  const int64_t gap_ns = std::clamp<int64_t>(gap.count(), 0, 2 * Bound().count());
  average_gap_ns_ += (gap_ns - average_gap_ns_) / 4;
}

void AdaptiveSpin::NoteArrival() {
  if (!sleeping_) return;
  sleeping_ = false;
  budget_.NoteArrival(
      std::chrono::duration_cast<SpinBudget::Duration>(Clock::now() - waiting_since_));
}

void AdaptiveSpin::NoteWokenBy(Clock::time_point posted_at) {
  if (!sleeping_) return;
  sleeping_ = false;
  const Clock::time_point now = Clock::now();
  budget_.NoteWoken(std::chrono::duration_cast<SpinBudget::Duration>(posted_at - waiting_since_),
                    std::chrono::duration_cast<SpinBudget::Duration>(now - posted_at));
}

void AdaptiveSpin::Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

}  // namespace tavrolin
