#include "win32/wake_signal.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <climits>

namespace win32 {
namespace {

// Long enough to cover a round trip through another thread's message loop, short enough that a
// thread going idle gives its core back at once.
constexpr std::chrono::microseconds kSpinTime(50);

void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

long Futex(std::atomic<uint32_t>* word, int op, uint32_t value) {
  return syscall(SYS_futex, reinterpret_cast<uint32_t*>(word), op, value, nullptr, nullptr, 0);
}

}  // namespace

void WakeSignal::Wait(uint32_t seen) {
  const auto spin_end = std::chrono::steady_clock::now() + kSpinTime;
  do {
    for (int i = 0; i < 64; ++i) {
      if (epoch_.load(std::memory_order_acquire) != seen) return;
      CpuRelax();
    }
  } while (std::chrono::steady_clock::now() < spin_end);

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
