// Round trip of a small message from the application module to a channel handler on the
// platform thread and back, through the real engine and the client layer, beside two floors
// measured in the same run: two threads handing a message and its answer to each other through
// a mutex and condition variable, and through atomic waits (a short spin, then a futex).
//
// Each benchmark reports the p50 and p99 round trip in microseconds, round trips per second and
// the CPU time all the process's threads spent per round trip; the messenger benchmark adds its
// p50 as a ratio of each floor's p50, its p99 and CPU time as ratios of the atomic-wait floor's
// and of the floor pinned to two processors (the p99 against that floor's p50: its own p99 is its
// sleeps), and the p50 of the outbound leg alone (module send to handler call), which tells where
// the time goes. After the messenger's round trips the atomic-wait floor is measured again, its
// threads pinned to the processors the platform and UI threads last ran on, and the p50 is given
// as a ratio of that floor's too: on a VM the hand-over's cost depends on where the host runs the
// two processors, which changes from run to run. A run with the channel traffic inspector on
// reports its p50 as a ratio of the untraced one, and the lines of its messages missing from the
// trace's file. Runs against a handler that works 1 ms and 10 ms before it answers report the
// processor time per round trip of the sender, whose spin for each answer ends at its bound, and
// of the platform thread beyond the handler's work.
//
// Where the scheduler puts the floor's two threads decides its figures: on two processors both
// spin and hand over; on one, each hand-over waits for the other thread's yield, several times
// slower. Each iteration starts a new thread, so the unpinned floor's p50 falls anywhere between
// the two from run to run. The floor is also measured with its threads pinned to two processors
// and to one, so that both are known in every run.
//
// Bulk round trips: messages of 64 KiB, 1 MiB and 8 MiB from the module, echoed by the handler.
// Their floor is the copies the path cannot avoid: the module's buffer and the handler's answer
// are valid only during the call that hands them over, while each is delivered later on another
// thread, so each direction copies the bytes once. The floor times those two memcpy calls of the
// same size (into buffers already in use), in batches taken in turn with the messenger's; the
// bulk benchmark reports both p50s and their ratio, and the ratio of the CPU time the process
// spent on the messenger's batches to that on the floor's. A second floor makes the same two
// copies on two threads that hand the round trip to each other: the ratio to it is the path's
// cost beyond the copies and thread changes that any two-thread path has.
//
// Recorded figures: bench/README.md.

#include <benchmark/benchmark.h>
#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/adaptive_spin.h"
#include "bench/messenger_round_trips.h"
#include "bench/round_trips.h"

namespace {

using bench::ProcessCpuNs;
using bench::RoundTrips;
using Clock = std::chrono::steady_clock;
using Payload = std::array<uint8_t, 8>;

constexpr uint32_t kRoundTripsPerIteration = 2000;
constexpr int kIterations = 10;
// Bulk runs move about this many bytes each way per iteration (at least kMinBulkRoundTrips
// messages).
constexpr size_t kBulkBytesPerIteration = size_t{64} << 20;
constexpr uint32_t kMinBulkRoundTrips = 8;
// The copies a bulk round trip cannot avoid: one per direction.
constexpr int kBulkFloorCopies = 2;

// What the messenger benchmark compares itself with.
struct Figures {
  double p50_us = 0;
  double p99_us = 0;
  double cpu_us = 0;  // per round trip, every thread of the process
};

Figures g_mutex_floor;
Figures g_atomic_floor;
Figures g_atomic_floor_two_processors;

// Reports the p50, p99, rate and CPU time per round trip, and returns them.
Figures Report(benchmark::State& state, RoundTrips& round_trips) {
  Figures figures;
  figures.p50_us = round_trips.PercentileMicros(0.50);
  figures.p99_us = round_trips.PercentileMicros(0.99);
  state.counters["p50_us"] = figures.p50_us;
  state.counters["p99_us"] = figures.p99_us;
  state.counters["round_trips_per_s"] = round_trips.PerSecond();
  figures.cpu_us = round_trips.CpuMicrosEach();
  if (figures.cpu_us > 0) state.counters["cpu_us_per_round_trip"] = figures.cpu_us;
  return figures;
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

// Where the two threads of a floor run.
enum class Placement {
  kAnywhere,       // where the scheduler puts them
  kTwoProcessors,  // the sender on processor 0, the echo on processor 1
  kOneProcessor,   // both on processor 0
};

// The processors of a floor's two threads; -1 for both: where the scheduler puts them.
struct Processors {
  int sender;
  int echo;
};

Processors ProcessorsOf(Placement placement) {
  switch (placement) {
    case Placement::kTwoProcessors:
      return {0, 1};
    case Placement::kOneProcessor:
      return {0, 0};
    case Placement::kAnywhere:
      break;
  }
  return {-1, -1};
}

// Pins the calling thread to `processor`; returns false when it cannot run there.
bool PinTo(int processor) {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(processor, &set);
  return sched_setaffinity(0, sizeof(set), &set) == 0;
}

// Keeps the calling thread's processors and puts them back at the end of the scope.
class SavedAffinity {
 public:
  SavedAffinity() { valid_ = sched_getaffinity(0, sizeof(set_), &set_) == 0; }
  ~SavedAffinity() {
    if (valid_) sched_setaffinity(0, sizeof(set_), &set_);
  }
  SavedAffinity(const SavedAffinity&) = delete;
  SavedAffinity& operator=(const SavedAffinity&) = delete;

 private:
  cpu_set_t set_;
  bool valid_ = false;
};

// One thread sends |count| messages, each after the answer to the previous one; the other
// answers each with the message itself. Returns no samples when the placement is not possible.
template <typename Mailbox>
RoundTrips MeasureThreadPair(uint32_t count, Processors processors) {
  SavedAffinity saved;
  RoundTrips round_trips;
  const bool pin = processors.sender >= 0;
  if (pin && !PinTo(processors.sender)) return round_trips;
  Mailbox request;
  Mailbox answer;
  std::atomic<bool> pinned{true};
  const int64_t cpu_start_ns = ProcessCpuNs();
  std::thread echo([&] {
    if (pin && !PinTo(processors.echo)) pinned = false;
    for (uint32_t i = 0; i < count; ++i) answer.Put(request.Take());
  });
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
  round_trips.cpu_ns = ProcessCpuNs() - cpu_start_ns;
  if (!pinned) round_trips.samples_ns.clear();
  return round_trips;
}

// Measures a floor and returns its figures (none when its threads cannot be placed so).
template <typename Mailbox>
Figures BM_ThreadPairFloor(benchmark::State& state, Placement placement) {
  RoundTrips all;
  for (auto _ : state) {
    RoundTrips batch = MeasureThreadPair<Mailbox>(kRoundTripsPerIteration, ProcessorsOf(placement));
    if (batch.samples_ns.empty()) {
      state.SkipWithError("the threads cannot be placed so: too few processors");
      return Figures();
    }
    all.Add(batch);
  }
  return Report(state, all);
}

void BM_MutexCondvarFloor(benchmark::State& state) {
  g_mutex_floor = BM_ThreadPairFloor<MutexCondvarMailbox>(state, Placement::kAnywhere);
}

void BM_AtomicWaitFloor(benchmark::State& state) {
  g_atomic_floor = BM_ThreadPairFloor<AtomicWaitMailbox>(state, Placement::kAnywhere);
}

void BM_AtomicWaitFloorTwoProcessors(benchmark::State& state) {
  g_atomic_floor_two_processors =
      BM_ThreadPairFloor<AtomicWaitMailbox>(state, Placement::kTwoProcessors);
}

void BM_AtomicWaitFloorOneProcessor(benchmark::State& state) {
  BM_ThreadPairFloor<AtomicWaitMailbox>(state, Placement::kOneProcessor);
}

uint32_t BulkRoundTrips(size_t size) {
  return std::max<uint32_t>(kMinBulkRoundTrips,
                            static_cast<uint32_t>(kBulkBytesPerIteration / size));
}

// The floors of a bulk round trip of `size` bytes. The copy floor: kBulkFloorCopies memcpy calls
// of that size on one thread, one into each direction's buffer (buffers already in use, as a
// steady stream of messages finds them). The handed-over floor: the same copies made by two
// threads that hand the round trip to each other, as the messenger's two threads must, through
// a mutex and condition variable (which sleep, as the engine's message loops do, rather than
// spin): what the copies cost once the thread changes, and the idle-state wake-ups that come with
// them on an otherwise quiet machine, are counted in. Keeps the times of every batch measured.
class BulkCopyFloor {
 public:
  explicit BulkCopyFloor(size_t size) : size_(size), message_(size, 0x5a) {
    for (auto& copy : copies_) copy.assign(size, 0);
  }

  // Measures a batch of `count` round trips of each floor.
  void MeasureBatch(uint32_t count) {
    MeasureCopies(count);
    MeasureHandedOverCopies(count);
  }

  RoundTrips& round_trips() { return round_trips_; }
  RoundTrips& handed_over_round_trips() { return handed_over_round_trips_; }

 private:
  void MeasureCopies(uint32_t count) {
    const int64_t cpu_start_ns = ProcessCpuNs();
    const Clock::time_point start = Clock::now();
    for (uint32_t i = 0; i < count; ++i) {
      const Clock::time_point copied_at = Clock::now();
      const uint8_t* from = message_.data();
      for (auto& copy : copies_) {
        std::memcpy(copy.data(), from, size_);
        from = copy.data();
      }
      benchmark::ClobberMemory();
      round_trips_.samples_ns.push_back(
          std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - copied_at).count());
    }
    round_trips_.elapsed_ns +=
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
    round_trips_.cpu_ns += ProcessCpuNs() - cpu_start_ns;
  }

  void MeasureHandedOverCopies(uint32_t count) {
    static_assert(kBulkFloorCopies == 2, "one copy on each side");
    MutexCondvarMailbox request;
    MutexCondvarMailbox answer;
    std::thread platform([&] {
      for (uint32_t i = 0; i < count; ++i) {
        const Payload payload = request.Take();
        std::memcpy(copies_[1].data(), copies_[0].data(), size_);
        answer.Put(payload);
      }
    });
    const Clock::time_point start = Clock::now();
    for (uint32_t i = 0; i < count; ++i) {
      const Clock::time_point sent_at = Clock::now();
      std::memcpy(copies_[0].data(), message_.data(), size_);
      request.Put(Payload{});
      benchmark::DoNotOptimize(answer.Take());
      handed_over_round_trips_.samples_ns.push_back(
          std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - sent_at).count());
    }
    handed_over_round_trips_.elapsed_ns +=
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
    platform.join();
  }

  const size_t size_;
  const std::vector<uint8_t> message_;
  std::array<std::vector<uint8_t>, kBulkFloorCopies> copies_;
  RoundTrips round_trips_;
  RoundTrips handed_over_round_trips_;
};

// The processor the thread `tid` of this process last ran on, and the CPU time it has spent in
// clock ticks; false when its status cannot be read.
bool ReadThreadStat(const std::string& tid, int* processor, int64_t* cpu_ticks) {
  std::ifstream file("/proc/self/task/" + tid + "/stat");
  std::string stat;
  if (!std::getline(file, stat)) return false;
  // The fields after the name, which is in parentheses and may hold any character: the state is
  // field 3, user and system time fields 14 and 15, the processor field 39.
  const size_t name_end = stat.rfind(')');
  if (name_end == std::string::npos) return false;
  std::istringstream fields(stat.substr(name_end + 1));
  std::vector<std::string> field(40);
  for (size_t i = 3; i < field.size() && fields >> field[i]; ++i) {
  }
  if (field[39].empty()) return false;
  *processor = std::stoi(field[39]);
  *cpu_ticks = std::stoll(field[14]) + std::stoll(field[15]);
  return true;
}

// The processors the platform thread (this one) and the engine's UI thread (the other thread
// that spent the most CPU time) last ran on; none when they cannot be told.
std::optional<Processors> MessengerProcessors() {
  const std::string self = std::to_string(gettid());
  int ui_processor = -1;
  int64_t most_ticks = -1;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    const std::string tid = task.path().filename().string();
    int processor;
    int64_t ticks;
    if (tid == self || !ReadThreadStat(tid, &processor, &ticks) || ticks <= most_ticks) continue;
    most_ticks = ticks;
    ui_processor = processor;
  }
  const int platform_processor = sched_getcpu();
  if (ui_processor < 0 || platform_processor < 0) return std::nullopt;
  return Processors{platform_processor, ui_processor};
}

// The p50 of the untraced messenger, kept for the traced one's ratio.
double g_messenger_p50_us = 0;

// Runs the messenger round trips of |size|-byte messages (small pings for 0), |count| per
// iteration, and returns the p50 (0 on failure). With a floor, each iteration first measures a
// batch of the floor of the same count, so that both see the same load on a shared machine. A
// ping's handler works (busy, on the processor) for `handler_work` before it answers.
double MessengerRoundTrip(benchmark::State& state, uint32_t size, uint32_t count,
                          BulkCopyFloor* floor = nullptr,
                          std::chrono::nanoseconds handler_work = {}) {
  bench::EchoingEngine engine(handler_work);
  if (!engine.running()) {
    state.SkipWithError("the engine did not start");
    return 0;
  }
  RoundTrips all;
  int64_t platform_cpu_ns = 0;  // This thread's, which runs the handlers.
  for (auto _ : state) {
    if (floor != nullptr) floor->MeasureBatch(count);
    const int64_t platform_cpu_start_ns = bench::ThreadCpuNs();
    all.Add(engine.Measure(count, size));
    platform_cpu_ns += bench::ThreadCpuNs() - platform_cpu_start_ns;
  }
  if (all.samples_ns.size() != static_cast<size_t>(state.iterations()) * count) {
    state.SkipWithError("round trips went missing");
    return 0;
  }
  const Figures figures = Report(state, all);
  const double p50 = figures.p50_us;
  if (floor != nullptr && floor->round_trips().cpu_ns > 0) {
    // Load on a shared machine stretches the wall time of a path that hands work between two
    // threads more than one that stays on one; the CPU time both spend is unaffected by it.
    state.counters["cpu_vs_copy_floor"] =
        static_cast<double>(all.cpu_ns) / static_cast<double>(floor->round_trips().cpu_ns);
  }
  if (size != 0) return p50;
  state.counters["outbound_p50_us"] = engine.outbound().PercentileMicros(0.50);
  if (handler_work > std::chrono::nanoseconds::zero()) {
    // The processor time per round trip of the sender, the module's thread, which waits for each
    // answer (no spin of it outlasts the spin's bound), and of the platform thread beyond the
    // handler's work.
    const auto per_round_trip_us = [&all](int64_t ns) {
      return static_cast<double>(ns) / static_cast<double>(all.samples_ns.size()) / 1000.0;
    };
    state.counters["sender_cpu_us"] = per_round_trip_us(all.cpu_ns - platform_cpu_ns);
    state.counters["platform_cpu_us_beyond_work"] =
        per_round_trip_us(platform_cpu_ns - engine.handler_cpu_ns());
    state.counters["largest_spin_bound_us"] =
        std::chrono::duration<double, std::micro>(tavrolin::SpinBudget::kMaxBound).count();
    return p50;
  }
  if (g_mutex_floor.p50_us > 0) state.counters["p50_vs_mutex_floor"] = p50 / g_mutex_floor.p50_us;
  if (g_atomic_floor.p50_us > 0) {
    state.counters["p50_vs_atomic_floor"] = p50 / g_atomic_floor.p50_us;
    state.counters["p99_vs_atomic_floor"] = figures.p99_us / g_atomic_floor.p99_us;
  }
  if (g_atomic_floor.cpu_us > 0) {
    state.counters["cpu_vs_atomic_floor"] = figures.cpu_us / g_atomic_floor.cpu_us;
  }
  if (g_atomic_floor_two_processors.p50_us > 0) {
    state.counters["p50_vs_atomic_floor_2p"] = p50 / g_atomic_floor_two_processors.p50_us;
    // The floor's own p99 is its sleeps: the p99 is set against its p50.
    state.counters["p99_vs_atomic_floor_2p_p50"] =
        figures.p99_us / g_atomic_floor_two_processors.p50_us;
  }
  if (g_atomic_floor_two_processors.cpu_us > 0) {
    state.counters["cpu_vs_atomic_floor_2p"] =
        figures.cpu_us / g_atomic_floor_two_processors.cpu_us;
  }
  // The hand-over's cost depends on how far apart the two processors are (on a VM, where the
  // host runs them): the floor again, its threads pinned where the messenger's two ran.
  const std::optional<Processors> processors = MessengerProcessors();
  if (processors && processors->sender != processors->echo) {
    RoundTrips floor = MeasureThreadPair<AtomicWaitMailbox>(
        static_cast<uint32_t>(all.samples_ns.size()), *processors);
    if (!floor.samples_ns.empty()) {
      const double floor_p50 = floor.PercentileMicros(0.50);
      state.counters["atomic_floor_same_processors_p50_us"] = floor_p50;
      state.counters["p50_vs_atomic_floor_same_processors"] = p50 / floor_p50;
      state.counters["platform_processor"] = processors->sender;
      state.counters["ui_processor"] = processors->echo;
    }
  }
  return p50;
}

void BM_MessengerRoundTrip(benchmark::State& state) {
  g_messenger_p50_us = MessengerRoundTrip(state, 0, kRoundTripsPerIteration);
}

// Round trips of small messages to a handler that works state.range(0) microseconds before it
// answers: the wall time and the CPU time per round trip, the sender's CPU time per round trip,
// which shows that its spin for the answer ends at its bound, and the platform thread's beyond
// the handler's work.
void BM_MessengerRoundTripSlowHandler(benchmark::State& state) {
  const std::chrono::microseconds work(state.range(0));
  const auto count =
      static_cast<uint32_t>(std::max<int64_t>(10, std::chrono::milliseconds(200) / work));
  MessengerRoundTrip(state, 0, count, nullptr, work);
}

// Round trips of state.range(0)-byte messages, against the bulk floor of the same size measured
// in turn with them.
void BM_MessengerBulkRoundTrip(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  BulkCopyFloor floor(size);
  const double p50 =
      MessengerRoundTrip(state, static_cast<uint32_t>(size), BulkRoundTrips(size), &floor);
  if (p50 <= 0) return;
  const double floor_p50 = floor.round_trips().PercentileMicros(0.50);
  state.counters["floor_p50_us"] = floor_p50;
  state.counters["p50_vs_copy_floor"] = p50 / floor_p50;
  const double handed_over_p50 = floor.handed_over_round_trips().PercentileMicros(0.50);
  state.counters["handed_over_floor_p50_us"] = handed_over_p50;
  state.counters["p50_vs_handed_over_floor"] = p50 / handed_over_p50;
}

// How many lines of `path` record a message on `channel`.
size_t CountTraceLines(const std::string& path, const std::string& channel) {
  const std::string field = "\"channel\":\"" + channel + "\"";
  std::ifstream file(path);
  size_t count = 0;
  for (std::string line; std::getline(file, line);) {
    if (line.find(field) != std::string::npos) ++count;
  }
  return count;
}

// The same with the channel traffic inspector on, its lines written to a file of its own: the
// cost of recording every message and reply as a JSON line. The engine's shut-down waits for the
// lines to be written; those of the pings missing from the file are reported as lost.
void BM_MessengerRoundTripTraced(benchmark::State& state) {
  const std::string path = "/tmp/messenger_bench_trace_" + std::to_string(getpid()) + ".jsonl";
  setenv("TAVROLIN_TRACE_CHANNELS", path.c_str(), 1);
  const double p50 = MessengerRoundTrip(state, 0, kRoundTripsPerIteration);
  unsetenv("TAVROLIN_TRACE_CHANNELS");
  const size_t pings = static_cast<size_t>(state.iterations()) * kRoundTripsPerIteration;
  state.counters["lines_lost"] =
      static_cast<double>(pings) - static_cast<double>(CountTraceLines(path, "bench.ping"));
  std::remove(path.c_str());
  if (p50 > 0 && g_messenger_p50_us > 0) {
    state.counters["p50_vs_untraced"] = p50 / g_messenger_p50_us;
  }
}

// Registered in this order so that the floors are measured before the messenger's ratios.
BENCHMARK(BM_MutexCondvarFloor)->Iterations(kIterations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtomicWaitFloor)->Iterations(kIterations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtomicWaitFloorTwoProcessors)->Iterations(kIterations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtomicWaitFloorOneProcessor)->Iterations(kIterations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MessengerRoundTrip)->Iterations(kIterations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MessengerRoundTripTraced)->Iterations(kIterations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MessengerRoundTripSlowHandler)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->Arg(1000)
    ->Arg(10000);
BENCHMARK(BM_MessengerBulkRoundTrip)
    ->Iterations(kIterations)
    ->Unit(benchmark::kMillisecond)
    ->Arg(64 << 10)
    ->Arg(1 << 20)
    ->Arg(8 << 20);

}  // namespace
