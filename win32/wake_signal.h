#ifndef WIN32_WAKE_SIGNAL_H_
#define WIN32_WAKE_SIGNAL_H_

#include <atomic>
#include <cstdint>

namespace win32 {

// Wakes a thread that waits for new work: an epoch counter the waiter sleeps on with a futex.
// A waiter that is not asleep costs the notifier no system call, and an idle waiter costs
// nothing. It does not spin: on a machine with more runnable threads than cores, spinning keeps
// the very thread it waits for off the core (measured: ten times slower round trips).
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
