// AdaptiveSpin: a thread that has run out of work waits a short while for more by spinning,
// before it goes to sleep. Waking a sleeping thread costs the waker a system call and the woken
// thread the wake-up of an idle processor, several microseconds each; when the next piece of work
// follows within a few microseconds, as in a request and its answer between two threads, the
// spinning thread catches it still awake.
//
// The spin is bounded and follows the gaps its thread sees between running out of work and
// getting more (SpinBudget): it spins for about twice their recent average, never longer than
// SpinBudget::kMaxSpin, and not at all while recent gaps were longer, so an idle thread or one
// whose work comes rarely sleeps at once and costs nothing. It first pauses the processor; past
// kPauseSpan it yields the processor between looks, so that on a busy machine the thread it
// waits for gets to run.
//
// Thread-safety: one AdaptiveSpin belongs to the thread that waits; the condition it watches is
// the caller's (an atomic another thread sets).

#ifndef BASE_ADAPTIVE_SPIN_H_
#define BASE_ADAPTIVE_SPIN_H_

#include <chrono>
#include <cstdint>

namespace tavrolin {

// How long to spin, from the gaps seen so far.
class SpinBudget {
 public:
  using Duration = std::chrono::nanoseconds;

  // No spin is worth more than this: it is about what sleeping and being woken cost.
  static constexpr Duration kMaxSpin = std::chrono::microseconds(20);

  // The spin to make now: zero while recent gaps were longer than kMaxSpin (the first gaps too).
  Duration budget() const;

  // Notes the time from running out of work to getting more.
  void NoteGap(Duration gap);

 private:
  // Longer gaps count as this long, so that a thread that idled for seconds spins again after a
  // few short gaps.
  static constexpr int64_t kLongestGapNs = 2 * kMaxSpin.count();

  // A moving average of the gaps seen, each weighing a quarter.
  int64_t average_gap_ns_ = kLongestGapNs;
};

class AdaptiveSpin {
 public:
  using Clock = std::chrono::steady_clock;

  // Pausing only, up to this long; yielding between looks after it.
  static constexpr Clock::duration kPauseSpan = std::chrono::microseconds(4);

  // Called when the thread runs out of work. Spins until `arrived()` is true or the budget is
  // spent; returns whether the work arrived. When it did not, the caller sleeps and calls
  // NoteArrival once woken by new work.
  template <typename Arrived>
  bool SpinUntil(Arrived arrived) {
    out_of_work_at_ = Clock::now();
    waiting_ = true;
    const Clock::duration budget = budget_.budget();
    for (Clock::duration spun{0}; spun < budget; spun = Clock::now() - out_of_work_at_) {
      if (arrived()) {
        NoteArrival();
        return true;
      }
      Relax(spun);
    }
    return false;
  }

  // New work arrived: the gap since SpinUntil is noted. Nothing when it was noted already.
  void NoteArrival();

 private:
  static void Relax(Clock::duration spun);

  SpinBudget budget_;
  Clock::time_point out_of_work_at_;
  bool waiting_ = false;  // Since SpinUntil, until the work arrived.
};

}  // namespace tavrolin

#endif  // BASE_ADAPTIVE_SPIN_H_
