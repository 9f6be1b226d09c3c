#ifndef WIN32_WAKE_SIGNAL_H_
#define WIN32_WAKE_SIGNAL_H_

#include <atomic>
#include <cstdint>

namespace win32 {

// Wakes a thread that waits for new work. A waiter first spins for a few microseconds, so work
// that arrives at once (the answer of a round trip) is seen without a sleep and wake-up in the
// kernel; then it sleeps on a futex, so an idle thread burns nothing.
//
// Usage: read epoch(), look for work under your own lock, and call Wait(epoch) when there is
// none. Notify() after publishing work. Thread-safe.
class WakeSignal {
 public:
  uint32_t epoch() const { return epoch_.load(std::memory_order_acquire); }

  // Returns once the epoch differs from `seen` (or, rarely, spuriously).
  void Wait(uint32_t seen);

  // Moves the epoch on and wakes every waiter. Any thread.
  void Notify();

 private:
  std::atomic<uint32_t> epoch_{0};
  std::atomic<uint32_t> sleepers_{0};
};

}  // namespace win32

#endif  // WIN32_WAKE_SIGNAL_H_
