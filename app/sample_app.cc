// The sample application module: the application's code as the engine runs it (entry
// TavrolinAppMain, engine/app_module.h). It sends the messages its command line asks for
// (app_arguments.h), one after another, each once the previous reply has come, and prints every
// message and reply through the engine's log (reply_text.h). Then it requests a frame and, unless
// told to stay, closes the window so that the host exits. A bad command line is printed with the
// usage, and nothing is sent.
//
// Everything runs on the engine's UI thread, so the module keeps its state without a lock; the
// state lives from the entry call until the engine's shut-down event.

#include <string>
#include <vector>

#include "app/app_arguments.h"
#include "app/reply_text.h"
#include <tavrolin_app_module.h>

namespace {

struct AppState {
  const TavrolinAppEngineApi* api = nullptr;
  sample_app::AppArguments arguments;
  size_t next = 0;  // Index of the next message to send.
};

AppState* g_state = nullptr;

void Print(const std::string& line) { g_state->api->log(g_state->api->engine, line.c_str()); }

void Finish() {
  const TavrolinAppEngineApi* api = g_state->api;
  api->request_frame(api->engine);
  if (!g_state->arguments.stay) api->close_window(api->engine);
}

void SendNext();

void OnReply(const uint8_t* reply, size_t reply_size, void* /*user_data*/) {
  if (g_state == nullptr) return;
  const sample_app::OutgoingMessage& sent = g_state->arguments.messages[g_state->next - 1];
  Print(sample_app::ReplyLine(sent.channel, reply, reply_size));
  SendNext();
}

void SendNext() {
  const TavrolinAppEngineApi* api = g_state->api;
  if (g_state->next == g_state->arguments.messages.size()) {
    Finish();
    return;
  }
  const sample_app::OutgoingMessage& message = g_state->arguments.messages[g_state->next++];
  Print(sample_app::SendLine(message.channel, message.bytes.data(), message.bytes.size()));
  if (!api->send(api->engine, message.channel.c_str(), message.bytes.data(), message.bytes.size(),
                 OnReply, nullptr)) {
    Print("not sent: the engine is shutting down");
  }
}

void OnEvent(TavrolinAppEvent event, void* /*user_data*/) {
  if (event != kTavrolinAppEventShutdown) return;
  delete g_state;
  g_state = nullptr;
}

}  // namespace

extern "C" TAVROLIN_APP_EXPORT void TavrolinAppMain(const TavrolinAppEngineApi* api, int argc,
                                                    const char* const* argv) {
  g_state = new AppState();
  g_state->api = api;
  api->set_event_handler(api->engine, OnEvent, nullptr);
  const std::vector<std::string> arguments(argv, argv + argc);
  std::string error;
  if (!sample_app::ParseAppArguments(arguments, &g_state->arguments, &error)) {
    Print("bad argument: " + error);
    Print(sample_app::kUsage);
    g_state->arguments.messages.clear();
  }
  SendNext();
}
