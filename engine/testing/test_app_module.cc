// An application module for engine tests. It runs commands given as entry-point arguments or
// sent on "test/command", and serves a few channels:
//
//   "test/echo"     answers with the message itself
//   "test/hold"     keeps the message unanswered (the engine must answer it at shut-down)
//   "test/command"  runs the message as a command, answers "ok"
//
// Commands:
//   "send <channel> <payload>"  sends the payload; the reply is logged as
//                               "reply on <channel>: <bytes>" and forwarded on "test/reply"
//   "frame"                     requests a frame
//   "close"                     closes the top-level window
//   "log <text>"                logs the text
//
// It logs "entry <name>: <argc> args" and each argument, every engine event ("event: fonts
// changed", "event: shutdown"), and aborts if the engine ever calls it off its UI thread.

#include <tavrolin_app_module.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {

struct Module {
  const TavrolinAppEngineApi* api;
  std::thread::id ui_thread;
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

void RunCommand(const std::string& command) {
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
  } else if (command == "close") {
    api.close_window(api.engine);
  } else if (command.rfind("log ", 0) == 0) {
    Log(command.substr(4));
  }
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
  RunCommand(std::string(reinterpret_cast<const char*>(message), message_size));
  const std::string ok = "ok";
  module->api->respond(module->api->engine, response, Bytes(ok), ok.size());
}

void OnEvent(TavrolinAppEvent event, void*) {
  CheckUiThread();
  if (event == kTavrolinAppEventFontsChanged) {
    Log("event: fonts changed");
  } else if (event == kTavrolinAppEventShutdown) {
    Log("event: shutdown");
    delete module;
    module = nullptr;
  }
}

void Start(const char* entry_name, const TavrolinAppEngineApi* api, int argc,
           const char* const* argv) {
  module = new Module{api, std::this_thread::get_id()};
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
