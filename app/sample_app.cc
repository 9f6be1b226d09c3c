// The sample application module: the application's code as the engine runs it (entry
// TavrolinAppMain, <tavrolin_app_module.h>). It sends the messages its command line asks for
// (app_arguments.h), one after another, each once the previous reply has come, and prints every
// message and reply through the engine's log (reply_text.h). Then it draws its status (the apps
// it got, or the errors it got: app_status.h) as the engine's frame and, unless told to stay,
// closes the window so that the host exits. A bad command line is printed with the usage and
// drawn as an error, and nothing is sent.
//
// Everything runs on the engine's UI thread, so the module keeps its state without a lock; the
// state lives from the entry call until the engine's shut-down event.

#include <tavrolin_app_module.h>

#include <string>
#include <vector>

#include "app/app_arguments.h"
#include "app/app_status.h"
#include "app/reply_text.h"

namespace {

struct AppState {
  const TavrolinAppEngineApi* api = nullptr;
  sample_app::AppArguments arguments;
  size_t next = 0;  // Index of the next message to send.
  sample_app::AppStatus status;
};

AppState* g_state = nullptr;

void Print(const std::string& line) { g_state->api->log(g_state->api->engine, line.c_str()); }

bool SubmitFrame(uint32_t background_rgb, const std::vector<std::string>& lines) {
  const TavrolinAppEngineApi* api = g_state->api;
  std::vector<const char*> pointers;
  for (const std::string& line : lines) pointers.push_back(line.c_str());
  const TavrolinAppFrame frame{background_rgb, pointers.data(), pointers.size()};
  return api->submit_frame(api->engine, &frame);
}

// Text from the channels need not be UTF-8, which the engine refuses; then every byte beyond
// ASCII is shown as '?'.
std::vector<std::string> AsciiOnly(std::vector<std::string> lines) {
  for (std::string& line : lines) {
    for (char& c : line) {
      if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    }
  }
  return lines;
}

void DrawStatus() {
  const TavrolinAppEngineApi* api = g_state->api;
  if (!TAVROLIN_APP_API_HAS(api, submit_frame)) {
    // An engine that cannot show text still shows the window.
    api->request_frame(api->engine);
    return;
  }
  const sample_app::AppStatus& status = g_state->status;
  const std::vector<std::string> lines = status.Lines();
  if (!SubmitFrame(status.Background(), lines)) {
    SubmitFrame(status.Background(), AsciiOnly(lines));
  }
}

void Finish() {
  DrawStatus();
  if (!g_state->arguments.stay) g_state->api->close_window(g_state->api->engine);
}

void SendNext();

void OnReply(const uint8_t* reply, size_t reply_size, void* /*user_data*/) {
  if (g_state == nullptr) return;
  const sample_app::OutgoingMessage& sent = g_state->arguments.messages[g_state->next - 1];
  Print(sample_app::ReplyLine(sent.channel, reply, reply_size));
  g_state->status.AddReply(sent.channel, reply, reply_size);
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
    g_state->status.AddError("bad-argument", error);
    g_state->arguments.messages.clear();
  }
  SendNext();
}
