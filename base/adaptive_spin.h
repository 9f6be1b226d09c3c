// AdaptiveSpin: a thread that has run out of work waits a short while for more by spinning,
// before it goes to sleep. Waking a sleeping thread costs the waker a system call and the woken
// thread the wake-up of an idle processor, several microseconds to tens of microseconds; when the
// next piece of work follows within a few microseconds, as in a request and its answer between two
// threads, the spinning thread catches it still awake.
//
// The spin is bounded and adapts, as a good lock's does (SpinBudget). Its bound is twice what a
// wake-up costs on this machine, measured from every wake-up the thread has (the time from the
// work's posting to the thread taking it), within kMinBound..kMaxBound: an answer from a thread
// that was asleep comes one wake-up later, and a spin that catches it saves this thread's own.
// A thread that has just sent a message whose answer will come to it spins for the whole bound;
// otherwise the spin lasts about four times the recent gaps between running out of work and the
// posting of more, within the bound, and not at all while recent gaps were longer, so an idle
// thread, or one whose work comes rarely, sleeps at once and costs nothing. A gap ends when the
// work is posted, not when the sleeping thread wakes for it: the wake-up is not part of the gap, so
// two threads that both slept see the short gaps of their exchange and start spinning again.
// Spins that run out before the work comes, twice in a row or more, back the spinning off for a
// growing number of waits, answers expected or not: on a busy machine the thread waited for may
// need the very processor the spin holds, and then every spin runs out.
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

  // The bound stays within these, whatever the wake-ups measured; kMinBound is the bound until
  // wake-ups have been measured.
  static constexpr Duration kMinBound = std::chrono::microseconds(20);
  static constexpr Duration kMaxBound = std::chrono::microseconds(100);
  // The most waits that do not spin after spins ran out in a row.
  static constexpr uint32_t kLongestBackOff = 256;

  // The spin to make for the wait that starts now; zero for none. `answer_expected`: the thread
  // has just sent a message whose answer will come to it.
  Duration NextSpin(bool answer_expected = false);

  // No spin lasts longer than this.
  Duration Bound() const;

  // The work came while spinning, `gap` after the wait started.
  void NoteCaught(Duration gap);
  // The spin ran out: the thread sleeps.
  void NoteRanOut();
  // The work was posted `gap` after the wait started, and came before the thread slept.
  void NoteArrival(Duration gap);
  // The work was posted `gap` after the wait started and woke the sleeping thread, which took it
  // `wake_up` after it was posted.
  void NoteWoken(Duration gap, Duration wake_up);

 private:
  void NoteGap(Duration gap);

  // A moving average of the wake-ups, each weighing an eighth; until one is seen, half the least
  // bound, which the first one replaces: a thread learns at once what a wake-up costs, before its
  // spins run out for want of a bound long enough.
  int64_t average_wake_up_ns_ = kMinBound.count() / 2;
  bool wake_up_seen_ = false;
  // A moving average of the gaps seen, each weighing a quarter; the first waits do not spin. Gaps
  // count as at most twice the bound, so that a thread that idled for seconds spins again after a
  // few short gaps.
  int64_t average_gap_ns_ = 2 * kMinBound.count();
  // The waits still to make without spinning, and how many the next run-out skips (none for the
  // first run-out after a catch).
  uint32_t waits_to_skip_ = 0;
  uint32_t back_off_ = 0;
};

class AdaptiveSpin {
 public:
  using Clock = std::chrono::steady_clock;

  // Called when the thread runs out of work: starts the wait and returns whether it is worth a
  // spin. When it is not, the caller sleeps and calls NoteWokenBy once woken by new work.
  // `answer_expected`: the thread has just sent a message whose answer will come to it.
  bool StartWait(bool answer_expected = false) {
    waiting_since_ = Clock::now();
    budget_this_wait_ = budget_.NextSpin(answer_expected);
    sleeping_ = budget_this_wait_ == Clock::duration::zero();
    return !sleeping_;
  }

  // After StartWait returned true: spins until `arrived()` is true or the budget is spent;
  // returns whether the work arrived. When it did not, the caller looks for the work once more
  // (NoteArrival when it came meanwhile), or sleeps and calls NoteWokenBy once woken by new work.
  template <typename Arrived>
  bool SpinUntil(Arrived arrived) {
    for (Clock::duration spun{0}; spun < budget_this_wait_; spun = Clock::now() - waiting_since_) {
      // Several looks to a reading of the clock, which takes about as long as a pause: the work
      // is seen sooner after it arrives.
      for (int look = 0; look < kLooksPerClockReading; ++look) {
        if (arrived()) {
          budget_.NoteCaught(spun);
          return true;
        }
        Pause();
      }
    }
    budget_.NoteRanOut();
    sleeping_ = true;
    return false;
  }

  // New work arrived after SpinUntil returned false, before the thread slept: posted about now.
  void NoteArrival();

  // New work posted at `posted_at` woke the thread after StartWait or SpinUntil returned false.
  // Once per such wait; later calls, and calls for a wait that did not sleep, do nothing.
  void NoteWokenBy(Clock::time_point posted_at);

 private:
  static constexpr int kLooksPerClockReading = 4;

  static void Pause();

  SpinBudget budget_;
  Clock::time_point waiting_since_;
  Clock::duration budget_this_wait_{0};
  bool sleeping_ = false;  // The wait went to sleep, and no work has arrived since.
};

}  // namespace tavrolin

#endif  // BASE_ADAPTIVE_SPIN_H_
