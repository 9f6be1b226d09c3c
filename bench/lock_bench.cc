// The app core's locks beside std::mutex, the floor, measured in the same run:
//   BM_FloorStdMutex/threads:N       std::mutex lock and unlock.
//   BM_Mutex<mode>/threads:N         Mutex::Acquire and Release, recursive and non-recursive.
//   BM_SemaphorePostWait/threads:N   Semaphore::Wait and Post of a semaphore of count one.
// Report each mode / floor at the same thread count.
//
// With one thread every acquire finds the lock free: the atomic fast path, one compare-and-swap
// each way. With two, the threads take the lock in turn with nothing in between, the worst case:
// the app core's locks hand a release to the waiting thread, so once both threads queue, every
// acquire waits for a thread switch, where std::mutex lets the releasing thread take the lock
// again at once (and can keep the other out for ever). That is the price of never passing a
// waiter over; the app core's locks guard bookkeeping and callbacks, and are seldom contended.
//
// Recorded figures: bench/README.md.

#include <benchmark/benchmark.h>

#include <mutex>

#include "firebase_app/base/mutex.h"
#include "firebase_app/base/semaphore.h"

namespace {

// Shared by the threads of one benchmark; each benchmark uses its own.
std::mutex floor_mutex;
firebase::Mutex recursive_mutex(firebase::Mutex::kModeRecursive);
firebase::Mutex non_recursive_mutex(firebase::Mutex::kModeNonRecursive);
firebase::Semaphore semaphore(1);

void BM_FloorStdMutex(benchmark::State& state) {
  for (auto _ : state) {
    std::lock_guard<std::mutex> lock(floor_mutex);
  }
}
BENCHMARK(BM_FloorStdMutex)->Threads(1)->Threads(2)->UseRealTime();

void BM_MutexRecursive(benchmark::State& state) {
  for (auto _ : state) {
    firebase::MutexLock lock(recursive_mutex);
  }
}
BENCHMARK(BM_MutexRecursive)->Threads(1)->Threads(2)->UseRealTime();

void BM_MutexNonRecursive(benchmark::State& state) {
  for (auto _ : state) {
    firebase::MutexLock lock(non_recursive_mutex);
  }
}
BENCHMARK(BM_MutexNonRecursive)->Threads(1)->Threads(2)->UseRealTime();

void BM_SemaphorePostWait(benchmark::State& state) {
  for (auto _ : state) {
    semaphore.Wait();
    semaphore.Post();
  }
}
BENCHMARK(BM_SemaphorePostWait)->Threads(1)->Threads(2)->UseRealTime();

}  // namespace
