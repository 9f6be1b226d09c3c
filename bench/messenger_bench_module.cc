// The application module of the messenger benchmark. Asked on "bench.start" with a 32-bit count,
// it sends that many small messages on "bench.ping", one at a time, each after the reply to the
// previous one, timing every round trip from its send to its reply callback. It then sends the
// round-trip times (64-bit nanoseconds, native byte order) on "bench.results".
//
// Everything runs on the engine's UI thread, so the module keeps its state without a lock.

#include <tavrolin_app_module.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct BenchState {
  const TavrolinAppEngineApi* api = nullptr;
  uint32_t remaining = 0;
  Clock::time_point sent_at;
  std::vector<int64_t> round_trips_ns;
};

BenchState* g_state = nullptr;

void SendPing();

void OnPong(const uint8_t* /*reply*/, size_t /*reply_size*/, void* /*user_data*/) {
  BenchState& state = *g_state;
  state.round_trips_ns.push_back(
      std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - state.sent_at).count());
  if (--state.remaining > 0) {
    SendPing();
    return;
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(state.round_trips_ns.data());
  state.api->send(state.api->engine, "bench.results", bytes,
                  state.round_trips_ns.size() * sizeof(int64_t), nullptr, nullptr);
  state.round_trips_ns.clear();
}

void SendPing() {
  BenchState& state = *g_state;
  state.sent_at = Clock::now();
  const int64_t sent_at_ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(state.sent_at.time_since_epoch())
          .count();
  state.api->send(state.api->engine, "bench.ping", reinterpret_cast<const uint8_t*>(&sent_at_ns),
                  sizeof(sent_at_ns), OnPong, nullptr);
}

void HandleStart(const char* /*channel*/, const uint8_t* message, size_t message_size,
                 TavrolinAppResponse* response, void* /*user_data*/) {
  BenchState& state = *g_state;
  state.api->respond(state.api->engine, response, nullptr, 0);
  uint32_t count = 0;
  if (message_size != sizeof(count) || state.remaining != 0) return;
  std::memcpy(&count, message, sizeof(count));
  if (count == 0) return;
  state.remaining = count;
  state.round_trips_ns.reserve(count);
  SendPing();
}

void HandleEvent(TavrolinAppEvent event, void* /*user_data*/) {
  if (event != kTavrolinAppEventShutdown) return;
  delete g_state;
  g_state = nullptr;
}

}  // namespace

extern "C" TAVROLIN_APP_EXPORT void TavrolinAppMain(const TavrolinAppEngineApi* api, int /*argc*/,
                                                    const char* const* /*argv*/) {
  g_state = new BenchState();
  g_state->api = api;
  api->set_message_handler(api->engine, "bench.start", HandleStart, nullptr);
  api->set_event_handler(api->engine, HandleEvent, nullptr);
}
