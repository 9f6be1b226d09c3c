// The app core's locks beside std::mutex, the floor, measured in the same run:
//   BM_FloorStdMutex/threads:N       std::mutex lock and unlock.
//   BM_Mutex<mode>/threads:N         Mutex::Acquire and Release, recursive and non-recursive.
//   BM_SemaphorePostWait/threads:N   Semaphore::Wait and Post of a semaphore of count one.
// With one thread every acquire finds the lock free (the atomic fast path). With two, the
// threads take the lock in turn with nothing between: the app core's locks hand a released lock
// to the waiting thread (a thread switch when both share a processor), where std::mutex lets the
// releasing thread take it again at once, so the app core's lock is expected to be far slower
// there. That is the price of never passing a waiter over; the app core's locks are held around
// bookkeeping and callbacks, not taken in tight loops by several threads.
// Report each mode / floor at the same thread count.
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
