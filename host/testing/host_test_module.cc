// The application module of the host's tests.
//
// TavrolinAppMain, the default entry that the executable runs: logs "args: <count>" and each
// argument as "arg <i>: [<argument>]", then asks for the window to be closed, so that the
// process ends by itself.
//
// StayOpenMain, for tests that drive the window themselves: stays until the window closes, and
// sends an empty message on "host_test.fonts_changed" whenever the engine reports changed fonts.
//
// Everything runs on the engine's UI thread.

#include <tavrolin_app_module.h>

#include <string>

namespace {

void OnEvent(TavrolinAppEvent event, void* user_data) {
  const auto* api = static_cast<const TavrolinAppEngineApi*>(user_data);
  if (event == kTavrolinAppEventFontsChanged) {
    api->send(api->engine, "host_test.fonts_changed", nullptr, 0, nullptr, nullptr);
  }
}

}  // namespace

extern "C" {

TAVROLIN_APP_EXPORT void TavrolinAppMain(const TavrolinAppEngineApi* api, int argc,
                                         const char* const* argv) {
  api->log(api->engine, ("args: " + std::to_string(argc)).c_str());
  for (int i = 0; i < argc; ++i) {
    api->log(api->engine, ("arg " + std::to_string(i) + ": [" + argv[i] + "]").c_str());
  }
  api->close_window(api->engine);
}

TAVROLIN_APP_EXPORT void StayOpenMain(const TavrolinAppEngineApi* api, int /*argc*/,
                                      const char* const* /*argv*/) {
  // The table stays valid until the engine shuts down, as long as the handler is called.
  api->set_event_handler(api->engine, &OnEvent, const_cast<TavrolinAppEngineApi*>(api));
}

}  // extern "C"
