// The application module of the messenger benchmark. Asked on "bench.start" with a 32-bit count
// and a 32-bit size, it sends that many messages one at a time, each after the reply to the
// previous one, timing every round trip from its send to its reply callback:
// - size 0: small messages on "bench.ping", each holding its send time (64-bit nanoseconds of
//   the steady clock), which the platform side reads to time the outbound leg;
// - otherwise: messages of that many bytes on "bench.bulk", whose replies must be as long.
// It then sends the round-trip times (64-bit nanoseconds, native byte order) on "bench.results",
// or no bytes when a reply had the wrong size.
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
  std::vector<uint8_t> bulk;  // The message of a bulk run; empty for small pings.
  bool reply_size_wrong = false;
  Clock::time_point sent_at;
  std::vector<int64_t> round_trips_ns;
};

BenchState* g_state = nullptr;

void SendPing();

void SendResults() {
  BenchState& state = *g_state;
  const auto* bytes = reinterpret_cast<const uint8_t*>(state.round_trips_ns.data());
  const size_t size = state.reply_size_wrong ? 0 : state.round_trips_ns.size() * sizeof(int64_t);
  state.api->send(state.api->engine, "bench.results", bytes, size, nullptr, nullptr);
  state.round_trips_ns.clear();
}

void OnPong(const uint8_t* /*reply*/, size_t reply_size, void* /*user_data*/) {
  BenchState& state = *g_state;
  state.round_trips_ns.push_back(
      std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - state.sent_at).count());
  const size_t expected = state.bulk.empty() ? sizeof(int64_t) : state.bulk.size();
  if (reply_size != expected) state.reply_size_wrong = true;
  if (--state.remaining > 0) {
    SendPing();
  } else {
    SendResults();
  }
}

void SendPing() {
  BenchState& state = *g_state;
  state.sent_at = Clock::now();
  if (!state.bulk.empty()) {
    state.api->send(state.api->engine, "bench.bulk", state.bulk.data(), state.bulk.size(), OnPong,
                    nullptr);
    return;
  }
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
  uint32_t request[2] = {0, 0};  // count, size
  if (message_size != sizeof(request) || state.remaining != 0) return;
  std::memcpy(request, message, sizeof(request));
  if (request[0] == 0) return;
  state.remaining = request[0];
  // Kept from run to run of the same size, so that a run does not time its making.
  if (state.bulk.size() != request[1]) state.bulk.assign(request[1], 0x5a);
  state.reply_size_wrong = false;
  state.round_trips_ns.reserve(request[0]);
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
