// The sample application module: the application's code as the engine runs it (entry
// TavrolinAppMain, <tavrolin_app_module.h>). It sends the messages its command line asks for
// (app_arguments.h), one after another, each once the previous reply has come, and prints every
// message and reply through the engine's log (reply_text.h); error replies, empty replies and
// other diagnostics go to the engine's error stream. Then it draws its status (the apps it got,
// or the errors it got: app_status.h) as the engine's frame and, unless told to stay, closes the
// window with its exit code (program_text.h) so that the host exits with it. A bad command line
// is printed with the usage and drawn as an error, and nothing is sent. --help and --version
// print their text and close the window without drawing.
//
// Everything runs on the engine's UI thread, so the module keeps its state without a lock; the
// state lives from the entry call until the engine's shut-down event.

#include <tavrolin_app_module.h>

#include <string>
#include <vector>

#include "app/app_arguments.h"
#include "app/app_status.h"
#include "app/program_text.h"
#include "app/reply_text.h"

namespace {

struct AppState {
  const TavrolinAppEngineApi* api = nullptr;
  sample_app::AppArguments arguments;
  size_t next = 0;  // Index of the next message to send.
  sample_app::AppStatus status;
  bool bad_arguments = false;
};

AppState* g_state = nullptr;

void Print(const std::string& line) { g_state->api->log(g_state->api->engine, line.c_str()); }

// To the error stream, on an engine that has one.
void PrintError(const std::string& line) {
  const TavrolinAppEngineApi* api = g_state->api;
  if (TAVROLIN_APP_API_HAS(api, log_error)) {
    api->log_error(api->engine, line.c_str());
  } else {
    Print(line);
  }
}

// Closes the window; the process ends with `exit_code` on an engine that takes one.
void Close(int exit_code) {
  const TavrolinAppEngineApi* api = g_state->api;
  if (TAVROLIN_APP_API_HAS(api, close_window_with_exit_code)) {
    api->close_window_with_exit_code(api->engine, exit_code);
  } else {
    api->close_window(api->engine);
  }
}

int ExitCode() {
  if (g_state->bad_arguments) return sample_app::kExitBadArguments;
  return g_state->status.HasErrors() ? sample_app::kExitApplicationFailure
                                     : sample_app::kExitSuccess;
}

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
  if (!g_state->arguments.stay) Close(ExitCode());
}

void SendNext();

void OnReply(const uint8_t* reply, size_t reply_size, void* /*user_data*/) {
  if (g_state == nullptr) return;
  const sample_app::OutgoingMessage& sent = g_state->arguments.messages[g_state->next - 1];
  const sample_app::ReplyText text = sample_app::ReplyLine(sent.channel, reply, reply_size);
  if (text.is_error) {
    PrintError(text.line);
  } else {
    Print(text.line);
  }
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
    PrintError("not sent: the engine is shutting down");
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
    PrintError("bad argument: " + error);
    PrintError(sample_app::kUsage);
    g_state->status.AddError("bad-argument", error);
    g_state->bad_arguments = true;
    g_state->arguments = sample_app::AppArguments();
  }
  using Request = sample_app::AppArguments::Request;
  if (g_state->arguments.request != Request::kRun) {
    const std::vector<std::string> lines =
        g_state->arguments.request == Request::kHelp
            ? sample_app::HelpLines()
            : sample_app::VersionLines(TAVROLIN_APP_API_VERSION(api));
    for (const std::string& line : lines) Print(line);
    Close(sample_app::kExitSuccess);
    return;
  }
  SendNext();
}
