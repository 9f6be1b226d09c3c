// Round trip of a small message from the application module to a channel handler on the
// platform thread and back, through the real engine and the client layer, beside two floors
// measured in the same run: two threads handing a message and its answer to each other through
// a mutex and condition variable, and through atomic waits (a short spin, then a futex).
//
// Each benchmark reports the p50 and p99 round trip in microseconds and round trips per second;
// the messenger benchmark adds its p50 as a ratio of each floor's p50, and the p50 of the
// outbound leg alone (module send to handler call), which tells where the time goes. A last run
// with the channel traffic inspector on reports its p50 as a ratio of the untraced one.

#include <benchmark/benchmark.h>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "client_wrapper/flutter_view_controller.h"

namespace {

using Clock = std::chrono::steady_clock;
using Payload = std::array<uint8_t, 8>;

constexpr uint32_t kRoundTripsPerIteration = 2000;
constexpr int kIterations = 10;

// Round-trip times of one benchmark, in nanoseconds, and the wall time they took.
struct RoundTrips {
  std::vector<int64_t> samples_ns;
  int64_t elapsed_ns = 0;

  void Add(const RoundTrips& more) {
    samples_ns.insert(samples_ns.end(), more.samples_ns.begin(), more.samples_ns.end());
    elapsed_ns += more.elapsed_ns;
  }

  double PercentileMicros(double fraction) {
    if (samples_ns.empty()) return 0;
    const size_t index = static_cast<size_t>(fraction * static_cast<double>(samples_ns.size() - 1));
    std::nth_element(samples_ns.begin(), samples_ns.begin() + index, samples_ns.end());
    return static_cast<double>(samples_ns[index]) / 1000.0;
  }
};

// The p50 of each floor, kept for the messenger benchmark's ratios.
double g_mutex_floor_p50_us = 0;
double g_atomic_floor_p50_us = 0;

// Reports the p50 and p99 and returns the p50.
double Report(benchmark::State& state, RoundTrips& round_trips) {
  const double p50 = round_trips.PercentileMicros(0.50);
  state.counters["p50_us"] = p50;
  state.counters["p99_us"] = round_trips.PercentileMicros(0.99);
  state.counters["round_trips_per_s"] =
      round_trips.elapsed_ns == 0 ? 0
                                  : 1e9 * static_cast<double>(round_trips.samples_ns.size()) /
                                        static_cast<double>(round_trips.elapsed_ns);
  return p50;
}

// A one-message mailbox guarded by a mutex and a condition variable.
class MutexCondvarMailbox {
 public:
  void Put(const Payload& payload) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      payload_ = payload;
      full_ = true;
    }
    changed_.notify_one();
  }

  Payload Take() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return full_; });
    full_ = false;
    return payload_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool full_ = false;  // Guarded by mutex_.
  Payload payload_{};  // Guarded by mutex_.
};

// A binary semaphore for one waiter, waiting as std::binary_semaphore does on Linux: a few
// pause instructions, a few yields, then a futex wait. States: 0 empty, 1 posted, 2 empty with
// the waiter asleep.
class FutexSemaphore {
 public:
  void Post() {
    if (state_.exchange(1, std::memory_order_release) == 2) Futex(FUTEX_WAKE_PRIVATE, 1);
  }

  void Wait() {
    for (int spin = 0; spin < kPauses + kYields; ++spin) {
      int posted = 1;
      if (state_.compare_exchange_weak(posted, 0, std::memory_order_acquire)) return;
      if (spin < kPauses) {
        __builtin_ia32_pause();
      } else {
        std::this_thread::yield();
      }
    }
    int current = state_.load(std::memory_order_acquire);
    while (true) {
      if (current == 1) {
        if (state_.compare_exchange_weak(current, 0, std::memory_order_acquire)) return;
        continue;
      }
      if (current == 0 && !state_.compare_exchange_weak(current, 2)) continue;
      Futex(FUTEX_WAIT_PRIVATE, 2);
      current = state_.load(std::memory_order_acquire);
    }
  }

 private:
  static constexpr int kPauses = 16;
  static constexpr int kYields = 12;

  void Futex(int operation, int value) {
    syscall(SYS_futex, reinterpret_cast<int*>(&state_), operation, value, nullptr, nullptr, 0);
  }

  std::atomic<int> state_{0};
};

// A one-message mailbox handed over through a FutexSemaphore.
class AtomicWaitMailbox {
 public:
  void Put(const Payload& payload) {
    payload_ = payload;
    full_.Post();
  }

  Payload Take() {
    full_.Wait();
    return payload_;
  }

 private:
  FutexSemaphore full_;
  Payload payload_{};  // Written before Post, read after Wait.
};

// One thread sends |count| messages, each after the answer to the previous one; the other
// answers each with the message itself.
template <typename Mailbox>
RoundTrips MeasureThreadPair(uint32_t count) {
  Mailbox request;
  Mailbox answer;
  std::thread echo([&] {
    for (uint32_t i = 0; i < count; ++i) answer.Put(request.Take());
  });
  RoundTrips round_trips;
  round_trips.samples_ns.reserve(count);
  const Payload ping = {1, 2, 3, 4, 5, 6, 7, 8};
  const Clock::time_point start = Clock::now();
  for (uint32_t i = 0; i < count; ++i) {
    const Clock::time_point sent_at = Clock::now();
    request.Put(ping);
    benchmark::DoNotOptimize(answer.Take());
    round_trips.samples_ns.push_back(
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - sent_at).count());
  }
  round_trips.elapsed_ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
  echo.join();
  return round_trips;
}

template <typename Mailbox>
void BM_ThreadPairFloor(benchmark::State& state, double* p50_out) {
  RoundTrips all;
  for (auto _ : state) all.Add(MeasureThreadPair<Mailbox>(kRoundTripsPerIteration));
  *p50_out = Report(state, all);
}

void BM_MutexCondvarFloor(benchmark::State& state) {
  BM_ThreadPairFloor<MutexCondvarMailbox>(state, &g_mutex_floor_p50_us);
}

void BM_AtomicWaitFloor(benchmark::State& state) {
  BM_ThreadPairFloor<AtomicWaitMailbox>(state, &g_atomic_floor_p50_us);
}

// Runs |count| round trips of the benchmark module against an echoing handler on this thread,
// which runs the message loop as the host does.
RoundTrips MeasureMessenger(flutter::BinaryMessenger& messenger, uint32_t count) {
  RoundTrips round_trips;
  messenger.SetMessageHandler(
      "bench.results", [&round_trips](const uint8_t* bytes, size_t size, flutter::BinaryReply) {
        round_trips.samples_ns.resize(size / sizeof(int64_t));
        if (!round_trips.samples_ns.empty()) {
          std::memcpy(round_trips.samples_ns.data(), bytes, size);
        }
        PostQuitMessage(0);
      });
  const Clock::time_point start = Clock::now();
  messenger.Send("bench.start", reinterpret_cast<const uint8_t*>(&count), sizeof(count));
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  round_trips.elapsed_ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
  return round_trips;
}

// The p50 of the untraced messenger, kept for the traced one's ratio.
double g_messenger_p50_us = 0;

// Runs the messenger round trips and returns the p50 (0 on failure).
double MessengerRoundTrip(benchmark::State& state) {
  const std::string module_path = MESSENGER_BENCH_MODULE_PATH;
  flutter::ProjectDescription project;
  project.aot_library_path = std::wstring(module_path.begin(), module_path.end());
  flutter::FlutterViewController controller(320, 240, project);
  if (controller.GetView() == nullptr) {
    state.SkipWithError("the engine did not start");
    return 0;
  }
  flutter::BinaryMessenger& messenger = *controller.GetEngine()->GetMessenger();
  RoundTrips outbound;
  messenger.SetMessageHandler(
      "bench.ping", [&outbound](const uint8_t* bytes, size_t size, flutter::BinaryReply reply) {
        int64_t sent_at_ns = 0;
        if (size == sizeof(sent_at_ns)) std::memcpy(&sent_at_ns, bytes, size);
        const int64_t now_ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
                .count();
        outbound.samples_ns.push_back(now_ns - sent_at_ns);
        reply(bytes, size);
      });

  RoundTrips all;
  for (auto _ : state) all.Add(MeasureMessenger(messenger, kRoundTripsPerIteration));
  if (all.samples_ns.size() != static_cast<size_t>(state.iterations()) * kRoundTripsPerIteration) {
    state.SkipWithError("round trips went missing");
    return 0;
  }
  const double p50 = Report(state, all);
  state.counters["outbound_p50_us"] = outbound.PercentileMicros(0.50);
  if (g_mutex_floor_p50_us > 0) state.counters["p50_vs_mutex_floor"] = p50 / g_mutex_floor_p50_us;
  if (g_atomic_floor_p50_us > 0) {
    state.counters["p50_vs_atomic_floor"] = p50 / g_atomic_floor_p50_us;
  }
  return p50;
}

void BM_MessengerRoundTrip(benchmark::State& state) {
  g_messenger_p50_us = MessengerRoundTrip(state);
}

// The same with the channel traffic inspector on, its lines written to /dev/null: the cost of
// recording every message and reply as a JSON line.
void BM_MessengerRoundTripTraced(benchmark::State& state) {
  setenv("TAVROLIN_TRACE_CHANNELS", "/dev/null", 1);
  const double p50 = MessengerRoundTrip(state);
  unsetenv("TAVROLIN_TRACE_CHANNELS");
  if (p50 > 0 && g_messenger_p50_us > 0) {
    state.counters["p50_vs_untraced"] = p50 / g_messenger_p50_us;
  }
}

// Registered in this order so that the floors are measured before the messenger's ratios.
BENCHMARK(BM_MutexCondvarFloor)->Iterations(kIterations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtomicWaitFloor)->Iterations(kIterations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MessengerRoundTrip)->Iterations(kIterations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MessengerRoundTripTraced)->Iterations(kIterations)->Unit(benchmark::kMillisecond);

}  // namespace
