// The messenger benchmarks' engine: the real engine and client layer running the benchmark module
// (messenger_bench_module.cc), with the platform side's handlers, which answer each message with
// its own bytes. Shared by messenger_bench (Linux) and windows_messenger_bench (Windows).
//
// Platform thread only: the thread that makes it runs its message loop while it measures.

#ifndef BENCH_MESSENGER_ROUND_TRIPS_H_
#define BENCH_MESSENGER_ROUND_TRIPS_H_

#include <chrono>
#include <cstdint>

#include "bench/round_trips.h"
#include "client_wrapper/objects/flutter_view_controller.h"

namespace bench {

class EchoingEngine {
 public:
  // Starts the engine with the module; see running(). The handler of small pings works (busy, on
  // the processor) for `handler_work` before it answers each.
  explicit EchoingEngine(std::chrono::nanoseconds handler_work = {});

  EchoingEngine(const EchoingEngine&) = delete;
  EchoingEngine& operator=(const EchoingEngine&) = delete;

  // Whether the engine started.
  bool running() { return controller_.GetView() != nullptr; }

  // Runs `count` round trips of `size`-byte messages (small pings for 0) from the module to the
  // handlers and back, running this thread's message loop as the host does, and returns the
  // module's times of each. Fewer samples than `count` mean that round trips went missing.
  RoundTrips Measure(uint32_t count, uint32_t size);

  // The outbound legs (module send to handler call) of every small ping so far.
  RoundTrips& outbound() { return outbound_; }

  // The processor time the handler of small pings spent working so far, in nanoseconds.
  int64_t handler_cpu_ns() const { return handler_cpu_ns_; }

 private:
  flutter::FlutterViewController controller_;
  RoundTrips outbound_;
  int64_t handler_cpu_ns_ = 0;
};

}  // namespace bench

#endif  // BENCH_MESSENGER_ROUND_TRIPS_H_
