#include "win32/wake_signal.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>

namespace win32 {
namespace {

long Futex(std::atomic<uint32_t>* word, int op, uint32_t value) {
  return syscall(SYS_futex, reinterpret_cast<uint32_t*>(word), op, value, nullptr, nullptr, 0);
}

}  // namespace

// Sleeping and waking pair up through sequentially consistent operations on both counters:
// either the notifier sees the sleeper and wakes it, or the sleeper sees the new epoch.
void WakeSignal::Wait(uint32_t seen) {
  sleepers_.fetch_add(1, std::memory_order_seq_cst);
  while (epoch_.load(std::memory_order_seq_cst) == seen) {
    Futex(&epoch_, FUTEX_WAIT_PRIVATE, seen);
  }
  sleepers_.fetch_sub(1, std::memory_order_relaxed);
}

void WakeSignal::Notify() {
  epoch_.fetch_add(1, std::memory_order_seq_cst);
  if (sleepers_.load(std::memory_order_seq_cst) != 0) {
    Futex(&epoch_, FUTEX_WAKE_PRIVATE, INT_MAX);
  }
}

}  // namespace win32
