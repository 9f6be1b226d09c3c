// An application module for engine tests. It runs commands given as entry-point arguments or
// sent on "test/command", and serves a few channels:
//
//   "test/echo"     answers with the message itself
//   "test/hold"     keeps the message unanswered (the engine must answer it at shut-down)
//   "test/command"  runs the message as a command, answers "ok" (or "refused", see below)
//
// Commands:
//   "send <channel> <payload>"  sends the payload; the reply is logged as
//                               "reply on <channel>: <bytes>" and forwarded on "test/reply"
//   "frame"                     requests a frame
//   "draw <RRGGBB> <lines>"     submits a frame: that background (hex) and the lines, separated
//                               by '|'; "refused" when the engine refuses it
//   "draw-lines <count> <size>" submits a black frame of <count> lines of <size> letters 'x'
//   "close"                     closes the top-level window
//   "close-with <code>"         closes it giving the exit code <code>
//   "close-with-on-reply <channel> <code>"
//                               sends an empty message on <channel> and, once its reply comes,
//                               closes the window giving <code>
//   "close-with-at-shutdown <code>"
//                               gives <code> with a close request when the engine shuts down
//   "log <text>"                logs the text
//
// It logs "entry <name>: <argc> args" and each argument, every engine event ("event: fonts
// changed", "event: shutdown"), and aborts if the engine ever calls it off its UI thread.

#include <tavrolin_app_module.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Module {
  const TavrolinAppEngineApi* api;
  std::thread::id ui_thread;
  std::optional<int> exit_code_at_shutdown;
};

// Owned from the entry call until the shut-down event.
Module* module = nullptr;

void CheckUiThread() {
  if (module == nullptr || std::this_thread::get_id() != module->ui_thread) std::abort();
}

void Log(const std::string& text) { module->api->log(module->api->engine, text.c_str()); }

const uint8_t* Bytes(const std::string& text) {
  return reinterpret_cast<const uint8_t*>(text.data());
}

struct PendingSend {
  std::string channel;
};

void OnReply(const uint8_t* reply, size_t reply_size, void* user_data) {
  CheckUiThread();
  std::unique_ptr<PendingSend> pending(static_cast<PendingSend*>(user_data));
  const std::string text(reinterpret_cast<const char*>(reply), reply_size);
  Log("reply on " + pending->channel + ": " + text);
  module->api->send(module->api->engine, "test/reply", reply, reply_size, nullptr, nullptr);
}

void CloseWith(int exit_code) {
  module->api->close_window_with_exit_code(module->api->engine, exit_code);
}

void OnReplyClose(const uint8_t*, size_t, void* user_data) {
  CheckUiThread();
  std::unique_ptr<int> exit_code(static_cast<int*>(user_data));
  CloseWith(*exit_code);
}

// "<channel> <code>"
void CloseOnReply(const std::string& arguments) {
  const TavrolinAppEngineApi& api = *module->api;
  const size_t space = arguments.find(' ');
  auto exit_code = std::make_unique<int>(std::stoi(arguments.substr(space + 1)));
  if (api.send(api.engine, arguments.substr(0, space).c_str(), nullptr, 0, &OnReplyClose,
               exit_code.get())) {
    exit_code.release();
  }
}

// Submits a frame of `lines`; false when the engine refuses it.
bool SubmitFrame(uint32_t background_rgb, const std::vector<std::string>& lines) {
  const TavrolinAppEngineApi& api = *module->api;
  if (!TAVROLIN_APP_API_HAS(&api, submit_frame)) std::abort();
  std::vector<const char*> pointers;
  for (const std::string& line : lines) pointers.push_back(line.c_str());
  const TavrolinAppFrame frame{background_rgb, pointers.data(), pointers.size()};
  return api.submit_frame(api.engine, &frame);
}

// "<RRGGBB> <line>|<line>..."
bool Draw(const std::string& arguments) {
  const size_t space = arguments.find(' ');
  std::vector<std::string> lines;
  if (space != std::string::npos) {
    std::istringstream text(arguments.substr(space + 1));
    for (std::string line; std::getline(text, line, '|');) lines.push_back(line);
  }
  return SubmitFrame(std::stoul(arguments.substr(0, space), nullptr, 16), lines);
}

// "<count> <size>"
bool DrawLines(const std::string& arguments) {
  std::istringstream text(arguments);
  size_t count = 0;
  size_t size = 0;
  text >> count >> size;
  return SubmitFrame(0x000000, std::vector<std::string>(count, std::string(size, 'x')));
}

// Runs `command`; false when the engine refused what it asked.
bool RunCommand(const std::string& command) {
  const TavrolinAppEngineApi& api = *module->api;
  if (command.rfind("send ", 0) == 0) {
    const std::string rest = command.substr(5);
    const size_t space = rest.find(' ');
    auto pending = std::make_unique<PendingSend>(PendingSend{rest.substr(0, space)});
    const std::string payload = space == std::string::npos ? "" : rest.substr(space + 1);
    const char* channel = pending->channel.c_str();
    if (api.send(api.engine, channel, Bytes(payload), payload.size(), &OnReply, pending.get())) {
      pending.release();
    } else {
      Log("send refused");
    }
  } else if (command == "frame") {
    api.request_frame(api.engine);
  } else if (command.rfind("draw ", 0) == 0) {
    return Draw(command.substr(5));
  } else if (command.rfind("draw-lines ", 0) == 0) {
    return DrawLines(command.substr(11));
  } else if (command == "close") {
    api.close_window(api.engine);
  } else if (command.rfind("close-with ", 0) == 0) {
    CloseWith(std::stoi(command.substr(11)));
  } else if (command.rfind("close-with-on-reply ", 0) == 0) {
    CloseOnReply(command.substr(20));
  } else if (command.rfind("close-with-at-shutdown ", 0) == 0) {
    module->exit_code_at_shutdown = std::stoi(command.substr(23));
  } else if (command.rfind("log ", 0) == 0) {
    Log(command.substr(4));
  }
  return true;
}

void OnEcho(const char*, const uint8_t* message, size_t message_size, TavrolinAppResponse* response,
            void*) {
  CheckUiThread();
  module->api->respond(module->api->engine, response, message, message_size);
}

void OnHold(const char*, const uint8_t*, size_t, TavrolinAppResponse*, void*) { CheckUiThread(); }

void OnCommand(const char*, const uint8_t* message, size_t message_size,
               TavrolinAppResponse* response, void*) {
  CheckUiThread();
  const bool done = RunCommand(std::string(reinterpret_cast<const char*>(message), message_size));
  const std::string answer = done ? "ok" : "refused";
  module->api->respond(module->api->engine, response, Bytes(answer), answer.size());
}

void OnEvent(TavrolinAppEvent event, void*) {
  CheckUiThread();
  if (event == kTavrolinAppEventFontsChanged) {
    Log("event: fonts changed");
  } else if (event == kTavrolinAppEventShutdown) {
    Log("event: shutdown");
    if (module->exit_code_at_shutdown) CloseWith(*module->exit_code_at_shutdown);
    delete module;
    module = nullptr;
  }
}

void Start(const char* entry_name, const TavrolinAppEngineApi* api, int argc,
           const char* const* argv) {
  module = new Module{api, std::this_thread::get_id(), std::nullopt};
  api->set_event_handler(api->engine, &OnEvent, nullptr);
  api->set_message_handler(api->engine, "test/echo", &OnEcho, nullptr);
  api->set_message_handler(api->engine, "test/hold", &OnHold, nullptr);
  api->set_message_handler(api->engine, "test/command", &OnCommand, nullptr);
  Log(std::string("entry ") + entry_name + ": " + std::to_string(argc) + " args");
  for (int i = 0; i < argc; ++i) Log("arg: " + std::string(argv[i]));
  for (int i = 0; i < argc; ++i) RunCommand(argv[i]);
}

}  // namespace

extern "C" {

TAVROLIN_APP_EXPORT void TavrolinAppMain(const TavrolinAppEngineApi* api, int argc,
                                         const char* const* argv) {
  Start(TAVROLIN_APP_DEFAULT_ENTRY, api, argc, argv);
}

TAVROLIN_APP_EXPORT void AlternateEntry(const TavrolinAppEngineApi* api, int argc,
                                        const char* const* argv) {
  Start("AlternateEntry", api, argc, argv);
}

}  // extern "C"
