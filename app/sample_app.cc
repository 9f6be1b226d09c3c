// The sample application module: the application's code as the engine runs it (entry
// TavrolinAppMain, <tavrolin_app_module.h>). It sends the messages its command line asks for
// (app_arguments.h), one after another, each once the previous reply has come, and prints every
// message and reply through the engine's log (reply_text.h); error replies, empty replies and
// other diagnostics, the codec's lines among them, go to the engine's error stream. Then it draws
// its status (the apps it got, or the errors it got: app_status.h) as the engine's frame and,
// unless told to stay, closes the window with its exit code (program_text.h) so that the host exits
// with it. In a desktop start (app_arguments.h) the window stays open until the user closes it and
// also shows the files the run used and, after errors, what to do (app_status.h). A bad command
// line is printed with the usage and drawn as an error, and nothing is sent. --help and --version
// print their text and close the window without drawing; in a desktop start they draw it and stay.
//
// Everything runs on the engine's UI thread, so the module keeps its state without a lock; the
// state lives from the entry call until the engine's shut-down event.

#include <tavrolin_app_module.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/app_arguments.h"
#include "app/app_status.h"
#include "app/program_text.h"
#include "app/reply_text.h"
#include "app/run_files.h"
#include "client_wrapper/codec/error_lines.h"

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

// The codec's error lines (a message or reply it cannot read), one by one through the engine's
// error stream, so that they take the engine's path to the log file as the module's own lines do.
void PrintErrorLines(const char* text, size_t size) {
  for (std::string_view lines(text, size); !lines.empty();) {
    const size_t end = lines.find('\n');
    PrintError(std::string(lines.substr(0, end)));
    lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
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

void Draw(uint32_t background_rgb, const std::vector<std::string>& lines) {
  const TavrolinAppEngineApi* api = g_state->api;
  if (!TAVROLIN_APP_API_HAS(api, submit_frame)) {
    // An engine that cannot show text still shows the window.
    api->request_frame(api->engine);
    return;
  }
  if (!SubmitFrame(background_rgb, lines)) SubmitFrame(background_rgb, AsciiOnly(lines));
}

void Finish() {
  const sample_app::AppStatus& status = g_state->status;
  Draw(status.Background(), status.Lines());
  if (!g_state->arguments.KeepsWindowOpen()) Close(ExitCode());
}

// The help or the versions, printed; in a window that stays they are drawn too.
void ShowProgramText(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) Print(line);
  if (!g_state->arguments.KeepsWindowOpen()) {
    Close(sample_app::kExitSuccess);
    return;
  }
  std::vector<std::string> wrapped;
  for (const std::string& line : lines) {
    for (std::string& part : sample_app::WrapText(line, sample_app::AppStatus::kLineWidth, "  ")) {
      wrapped.push_back(std::move(part));
    }
  }
  Draw(sample_app::AppStatus::kAppsBackground, wrapped);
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
  flutter::SetErrorLineSink(nullptr);
  delete g_state;
  g_state = nullptr;
}

}  // namespace

extern "C" TAVROLIN_APP_EXPORT void TavrolinAppMain(const TavrolinAppEngineApi* api, int argc,
                                                    const char* const* argv) {
  g_state = new AppState();
  g_state->api = api;
  api->set_event_handler(api->engine, OnEvent, nullptr);
  // On an engine without an error stream the codec's lines stay on standard error.
  if (TAVROLIN_APP_API_HAS(api, log_error)) flutter::SetErrorLineSink(&PrintErrorLines);
  const std::vector<std::string> arguments(argv, argv + argc);
  std::string error;
  sample_app::AppArguments& parsed = g_state->arguments;
  if (!sample_app::ParseAppArguments(arguments, &parsed, &error)) {
    PrintError("bad argument: " + error);
    for (const std::string& line : sample_app::UsageLines()) PrintError(line);
    g_state->status.AddError("bad-argument", error);
    g_state->bad_arguments = true;
    // Nothing is sent; what the host said about the start still counts.
    sample_app::AppArguments start;
    start.desktop_start = parsed.desktop_start;
    start.log_file = parsed.log_file;
    start.heartbeat_folder = parsed.heartbeat_folder;
    parsed = start;
  }
  if (parsed.desktop_start) g_state->status.ShowRunFiles(sample_app::FindRunFiles(parsed));
  using Request = sample_app::AppArguments::Request;
  if (parsed.request != Request::kRun) {
    ShowProgramText(parsed.request == Request::kHelp
                        ? sample_app::HelpLines()
                        : sample_app::VersionLines(TAVROLIN_APP_API_VERSION(api)));
    return;
  }
  SendNext();
}
