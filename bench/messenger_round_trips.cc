/*
 * Runs the engine in a 320 by 240 view and times messages between its module and the handlers
 * here. The constructor's handlers echo for the object's lifetime and add to the outbound samples
 * and handler CPU time, which accumulate across calls. Measure adds a results handler for one
 * call, sends the start request, then pumps messages until that handler ends the loop.
 */
#include "bench/messenger_round_trips.h"

#include <windows.h>

#include <chrono>
#include <cstring>
#include <string>

#include "base/utf8.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

flutter::ProjectDescription BenchProject() {
  flutter::ProjectDescription project;
  project.aot_library_path =
      *tavrolin::Utf8ToWide(MESSENGER_BENCH_MODULE_PATH, tavrolin::Utf8Policy::kReplace);
  return project;
}

}  // namespace

EchoingEngine::EchoingEngine(std::chrono::nanoseconds handler_work)
    : controller_(320, 240, BenchProject()) {
  // Measure makes no such check, so it needs running() to be true.
  if (!running()) return;
  flutter::BinaryMessenger& messenger = *controller_.GetEngine()->GetMessenger();
  messenger.SetMessageHandler("bench.ping", [this, handler_work](const uint8_t* bytes, size_t size,
                                                                 flutter::BinaryReply reply) {
    // Read first, so that decoding stays out of the outbound leg; it also starts the busy wait.
    const Clock::time_point now = Clock::now();
    int64_t sent_at_ns = 0;
    if (size == sizeof(sent_at_ns)) std::memcpy(&sent_at_ns, bytes, size);
    const int64_t now_ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
    outbound_.samples_ns.push_back(now_ns - sent_at_ns);
    if (handler_work > std::chrono::nanoseconds::zero()) {
      // Thread CPU time can fall short of handler_work, since the loop ends on wall time even if
      // the thread was preempted.
      const int64_t cpu_start_ns = ThreadCpuNs();
      while (Clock::now() - now < handler_work) {
      }
      handler_cpu_ns_ += ThreadCpuNs() - cpu_start_ns;
    }
    reply(bytes, size);
  });
  messenger.SetMessageHandler("bench.bulk", [](const uint8_t* bytes, size_t size,
                                               flutter::BinaryReply reply) { reply(bytes, size); });
}

RoundTrips EchoingEngine::Measure(uint32_t count, uint32_t size) {
  flutter::BinaryMessenger& messenger = *controller_.GetEngine()->GetMessenger();
  RoundTrips round_trips;
  // Captures a local by reference, so it must be unregistered before returning.
  messenger.SetMessageHandler(
      "bench.results", [&round_trips](const uint8_t* bytes, size_t size, flutter::BinaryReply) {
        round_trips.samples_ns.resize(size / sizeof(int64_t));
        if (!round_trips.samples_ns.empty()) {
          std::memcpy(round_trips.samples_ns.data(), bytes, size);
        }
        // Makes GetMessageW return 0 and so ends the loop below.
        PostQuitMessage(0);
      });
  const int64_t cpu_start_ns = ProcessCpuNs();
  const Clock::time_point start = Clock::now();
  const uint32_t request[2] = {count, size};
  messenger.Send("bench.start", reinterpret_cast<const uint8_t*>(request), sizeof(request));
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  round_trips.elapsed_ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
  round_trips.cpu_ns = ProcessCpuNs() - cpu_start_ns;
  messenger.SetMessageHandler("bench.results", nullptr);
  return round_trips;
}

}  // namespace bench
