// The application module of the host's tests.
//
// TavrolinAppMain, the default entry that the executable runs: logs "args: <count>" and each
// argument as "arg <i>: [<argument>]" (and writes the same lines to the file HOST_TEST_ARGS_FILE
// names, when set: for runs whose output goes nowhere), then asks for the window to be closed, so
// that the process ends by itself. With the arguments "--exit-with" and a number it also writes
// "exiting with <number>" to the error stream and gives that number as the exit code with the
// close request. With "--exit-at-shutdown" and a number it closes the window without a code and
// gives that number as the exit code when the engine reports its shut-down.
//
// StayOpenMain, for tests that drive the window themselves: draws one frame ("host test module"
// on a dark grey background), stays until the window closes, and sends an empty message on
// "host_test.fonts_changed" whenever the engine reports changed fonts.
//
// NeverDrawsMain: like StayOpenMain, but never draws; it sends an empty message on
// "host_test.entered" when its entry function is done.
//
// Everything runs on the engine's UI thread.

#include <tavrolin_app_module.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

void OnEvent(TavrolinAppEvent event, void* user_data) {
  const auto* api = static_cast<const TavrolinAppEngineApi*>(user_data);
  if (event == kTavrolinAppEventFontsChanged) {
    api->send(api->engine, "host_test.fonts_changed", nullptr, 0, nullptr, nullptr);
  }
}

// The exit code given at shut-down; read by OnShutDownGiveExitCode only.
int exit_code_at_shutdown = 0;

void OnShutDownGiveExitCode(TavrolinAppEvent event, void* user_data) {
  const auto* api = static_cast<const TavrolinAppEngineApi*>(user_data);
  if (event == kTavrolinAppEventShutdown) {
    api->close_window_with_exit_code(api->engine, exit_code_at_shutdown);
  }
}

void StayOpen(const TavrolinAppEngineApi* api) {
  // The table stays valid until the engine shuts down, as long as the handler is called.
  api->set_event_handler(api->engine, &OnEvent, const_cast<TavrolinAppEngineApi*>(api));
}

}  // namespace

extern "C" {

TAVROLIN_APP_EXPORT void TavrolinAppMain(const TavrolinAppEngineApi* api, int argc,
                                         const char* const* argv) {
  std::vector<std::string> lines = {"args: " + std::to_string(argc)};
  for (int i = 0; i < argc; ++i) {
    lines.push_back("arg " + std::to_string(i) + ": [" + argv[i] + "]");
  }
  const char* args_file = std::getenv("HOST_TEST_ARGS_FILE");
  std::ofstream copy;
  if (args_file != nullptr) copy.open(args_file, std::ios::binary);
  for (const std::string& line : lines) {
    api->log(api->engine, line.c_str());
    copy << line << "\n";
  }
  if (argc == 2 && std::string(argv[0]) == "--exit-with") {
    api->log_error(api->engine, (std::string("exiting with ") + argv[1]).c_str());
    api->close_window_with_exit_code(api->engine, std::atoi(argv[1]));
    return;
  }
  if (argc == 2 && std::string(argv[0]) == "--exit-at-shutdown") {
    exit_code_at_shutdown = std::atoi(argv[1]);
    api->set_event_handler(api->engine, &OnShutDownGiveExitCode,
                           const_cast<TavrolinAppEngineApi*>(api));
  }
  api->close_window(api->engine);
}

TAVROLIN_APP_EXPORT void StayOpenMain(const TavrolinAppEngineApi* api, int /*argc*/,
                                      const char* const* /*argv*/) {
  StayOpen(api);
  const char* const lines[] = {"host test module"};
  const TavrolinAppFrame frame{0x202020, lines, 1};
  if (TAVROLIN_APP_API_HAS(api, submit_frame)) api->submit_frame(api->engine, &frame);
}

TAVROLIN_APP_EXPORT void NeverDrawsMain(const TavrolinAppEngineApi* api, int /*argc*/,
                                        const char* const* /*argv*/) {
  StayOpen(api);
  api->send(api->engine, "host_test.entered", nullptr, 0, nullptr, nullptr);
}

}  // extern "C"
