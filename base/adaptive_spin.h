// AdaptiveSpin: a thread that has run out of work waits a short while for more by spinning,
// before it goes to sleep. Waking a sleeping thread costs the waker a system call and the woken
// thread the wake-up of an idle processor, several microseconds each; when the next piece of work
// follows within a few microseconds, as in a request and its answer between two threads, the
// spinning thread catches it still awake.
//
// The spin is bounded and adapts, as a good lock's does (SpinBudget): it lasts about four times the
// recent gaps between running out of work and getting more, never longer than
// SpinBudget::kMaxSpin, and not at all while recent gaps were longer, so an idle thread, or one
// whose work comes rarely, sleeps at once and costs nothing. Spins that run out before the work
// comes, twice in a row or more, back the spinning off for a growing number of waits: on a busy
// machine the thread waited for may need the very processor the spin holds, and then every spin
// runs out.
//
// It spins with the processor's pause hint only, never yielding: a thread that yields a busy
// processor gets it back when another thread's time slice ends, where a sleeping one is woken at
// once.
//
// Thread-safety: one AdaptiveSpin belongs to the thread that waits; the condition it watches is
// the caller's (an atomic another thread sets).

#ifndef BASE_ADAPTIVE_SPIN_H_
#define BASE_ADAPTIVE_SPIN_H_

#include <chrono>
#include <cstdint>

namespace tavrolin {

// How long to spin, from what the waits so far showed.
class SpinBudget {
 public:
  using Duration = std::chrono::nanoseconds;

  // No spin is worth more than this: about what sleeping and being woken cost.
  static constexpr Duration kMaxSpin = std::chrono::microseconds(20);
  // The most waits that do not spin after spins ran out in a row.
  static constexpr uint32_t kLongestBackOff = 256;

  // The spin to make for the wait that starts now; zero for none.
  Duration NextSpin();

  // The work came while spinning, `gap` after the wait started.
  void NoteCaught(Duration gap);
  // The spin ran out: the thread sleeps.
  void NoteRanOut();
  // The work woke the sleeping thread, `gap` after the wait started.
  void NoteWoken(Duration gap);

 private:
  void NoteGap(Duration gap);

  // Longer gaps count as this long, so that a thread that idled for seconds spins again after a
  // few short gaps.
  static constexpr int64_t kLongestGapNs = 2 * kMaxSpin.count();

  // A moving average of the gaps seen, each weighing a quarter; the first waits do not spin.
  int64_t average_gap_ns_ = kLongestGapNs;
  // The waits still to make without spinning, and how many the next run-out skips (none for the
  // first run-out after a catch).
  uint32_t waits_to_skip_ = 0;
  uint32_t back_off_ = 0;
};

class AdaptiveSpin {
 public:
  using Clock = std::chrono::steady_clock;

  // Called when the thread runs out of work: starts the wait and returns whether it is worth a
  // spin. When it is not, the caller sleeps and calls NoteArrival once woken by new work.
  bool StartWait() {
    waiting_since_ = Clock::now();
    budget_this_wait_ = budget_.NextSpin();
    sleeping_ = budget_this_wait_ == Clock::duration::zero();
    return !sleeping_;
  }

  // After StartWait returned true: spins until `arrived()` is true or the budget is spent;
  // returns whether the work arrived. When it did not, the caller sleeps and calls NoteArrival
  // once woken by new work.
  template <typename Arrived>
  bool SpinUntil(Arrived arrived) {
    for (Clock::duration spun{0}; spun < budget_this_wait_; spun = Clock::now() - waiting_since_) {
      if (arrived()) {
        budget_.NoteCaught(spun);
        return true;
      }
      Pause();
    }
    budget_.NoteRanOut();
    sleeping_ = true;
    return false;
  }

  // New work arrived after StartWait or SpinUntil returned false. Once per such wait; later calls
  // do nothing.
  void NoteArrival();

 private:
  static void Pause();

  SpinBudget budget_;
  Clock::time_point waiting_since_;
  Clock::duration budget_this_wait_{0};
  bool sleeping_ = false;  // The wait went to sleep, and no work has arrived since.
};

}  // namespace tavrolin

#endif  // BASE_ADAPTIVE_SPIN_H_
