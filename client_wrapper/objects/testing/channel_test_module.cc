// An application module for the client layer's tests. It answers and relays channel messages so
// that a test on the platform thread can drive both directions of the messenger:
//
// - "test.echo": answers with the message's own bytes.
// - "test.args": answers with the entry-point arguments, each followed by '\n'.
// - "test.relay": the message is a channel name, a NUL byte and a payload. The module sends the
//   payload on that channel with a reply callback, and forwards the reply bytes (empty for an
//   empty reply) on "test.relay.reply" without wanting an answer.
// - "test.relay_twice": like "test.relay", sending the payload twice in a row.
// - "test.hold": never answers; the engine answers for it at shut-down.
// - When the engine reports changed fonts, the module sends an empty message on
//   "test.fonts_changed".
// - It draws one frame at its entry, so that the platform side's redraws draw from then on.
//
// Everything runs on the engine's UI thread, so the module keeps its state without a lock.

#include <tavrolin_app_module.h>

#include <cstring>
#include <string>

namespace {

struct ModuleState {
  const TavrolinAppEngineApi* api = nullptr;
  std::string arguments;
};

ModuleState* g_state = nullptr;

void ForwardReply(const uint8_t* reply, size_t reply_size, void* /*user_data*/) {
  const TavrolinAppEngineApi* api = g_state->api;
  api->send(api->engine, "test.relay.reply", reply, reply_size, nullptr, nullptr);
}

void Respond(TavrolinAppResponse* response, const void* bytes, size_t size) {
  const TavrolinAppEngineApi* api = g_state->api;
  api->respond(api->engine, response, static_cast<const uint8_t*>(bytes), size);
}

void HandleEcho(const char* /*channel*/, const uint8_t* message, size_t message_size,
                TavrolinAppResponse* response, void* /*user_data*/) {
  Respond(response, message, message_size);
}

void HandleHold(const char* /*channel*/, const uint8_t* /*message*/, size_t /*message_size*/,
                TavrolinAppResponse* /*response*/, void* /*user_data*/) {}

void HandleArgs(const char* /*channel*/, const uint8_t* /*message*/, size_t /*message_size*/,
                TavrolinAppResponse* response, void* /*user_data*/) {
  Respond(response, g_state->arguments.data(), g_state->arguments.size());
}

// Sends the payload of a relay message |sends| times and answers the relay message at once.
void Relay(const uint8_t* message, size_t message_size, TavrolinAppResponse* response, int sends) {
  const auto* text = reinterpret_cast<const char*>(message);
  if (message_size > 0 && std::memchr(text, '\0', message_size) != nullptr) {
    const std::string target(text);
    const size_t payload_offset = target.size() + 1;
    const TavrolinAppEngineApi* api = g_state->api;
    for (int i = 0; i < sends; ++i) {
      api->send(api->engine, target.c_str(), message + payload_offset,
                message_size - payload_offset, ForwardReply, nullptr);
    }
  }
  Respond(response, nullptr, 0);
}

void HandleRelay(const char* /*channel*/, const uint8_t* message, size_t message_size,
                 TavrolinAppResponse* response, void* /*user_data*/) {
  Relay(message, message_size, response, 1);
}

void HandleRelayTwice(const char* /*channel*/, const uint8_t* message, size_t message_size,
                      TavrolinAppResponse* response, void* /*user_data*/) {
  Relay(message, message_size, response, 2);
}

void HandleEvent(TavrolinAppEvent event, void* /*user_data*/) {
  const TavrolinAppEngineApi* api = g_state->api;
  switch (event) {
    case kTavrolinAppEventFontsChanged:
      api->send(api->engine, "test.fonts_changed", nullptr, 0, nullptr, nullptr);
      break;
    case kTavrolinAppEventShutdown:
      delete g_state;
      g_state = nullptr;
      break;
  }
}

}  // namespace

extern "C" TAVROLIN_APP_EXPORT void TavrolinAppMain(const TavrolinAppEngineApi* api, int argc,
                                                    const char* const* argv) {
  g_state = new ModuleState();
  g_state->api = api;
  for (int i = 0; i < argc; ++i) g_state->arguments.append(argv[i]).append("\n");

  api->set_message_handler(api->engine, "test.echo", HandleEcho, nullptr);
  api->set_message_handler(api->engine, "test.args", HandleArgs, nullptr);
  api->set_message_handler(api->engine, "test.hold", HandleHold, nullptr);
  api->set_message_handler(api->engine, "test.relay", HandleRelay, nullptr);
  api->set_message_handler(api->engine, "test.relay_twice", HandleRelayTwice, nullptr);
  api->set_event_handler(api->engine, HandleEvent, nullptr);
  const char* const lines[] = {"channel test module"};
  const TavrolinAppFrame frame{0xFFFFFF, lines, 1};
  if (TAVROLIN_APP_API_HAS(api, submit_frame)) api->submit_frame(api->engine, &frame);
}
