// The core plugin's test application module; what it sends is described in
// core_plugin_test_module.h. Everything runs on the engine's UI thread, so its state needs no
// lock. The steps are encoded once, when the start message comes.
#include "firebase_core_plugin/plugin/testing/core_plugin_test_module.h"

#include <tavrolin_app_module.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client_wrapper/codec/encodable_value.h"
#include "firebase_core_plugin/messages/channel_names.h"
#include "firebase_core_plugin/messages/pigeon_internal_codec_serializer.h"

namespace {

using firebase_core_windows::CoreFirebaseOptions;
using firebase_core_windows::kInitializeAppChannel;
using firebase_core_windows::kInitializeCoreChannel;
using firebase_core_windows::PluginChannelCodec;

// One message to send, already encoded; the step owns its bytes.
struct Step {
  std::string channel;
  std::unique_ptr<std::vector<uint8_t>> message;
};

// next_step is the index of the step to send next and runs from 0 to steps.size(), where the
// sequence is finished.
struct ModuleState {
  const TavrolinAppEngineApi* api = nullptr;
  std::vector<Step> steps;
  size_t next_step = 0;
};

// Created in TavrolinAppMain and deleted on the shutdown event; null afterwards.
ModuleState* g_state = nullptr;

Step InitializeCoreStep() {
  return {kInitializeCoreChannel, PluginChannelCodec().EncodeMessage(flutter::EncodableValue())};
}

// The request is a list with the app name first and the options record second.
Step InitializeAppStep(const char* app_name, const CoreFirebaseOptions& options) {
  const flutter::EncodableValue request(flutter::EncodableList{
      flutter::EncodableValue(app_name), flutter::CustomEncodableValue(options)});
  return {kInitializeAppChannel, PluginChannelCodec().EncodeMessage(request)};
}

void SendNextStep();

// Runs for each step's reply and drives the sequence: forward the bytes, then send the next step.
// The forwarded message passes no callback, so its own answer does not advance anything.
void ForwardReplyAndContinue(const uint8_t* reply, size_t reply_size, void* /*user_data*/) {
  if (!g_state) return;  // answered during shut-down
  const TavrolinAppEngineApi* api = g_state->api;
  api->send(api->engine, "test.relay.reply", reply, reply_size, nullptr, nullptr);
  SendNextStep();
}

// The index moves on before the send, so the reply callback always finds the following step. With
// four steps, the fourth reply finds next_step at 4 and the sequence stops.
void SendNextStep() {
  if (g_state->next_step == g_state->steps.size()) return;
  const Step& step = g_state->steps[g_state->next_step++];
  const TavrolinAppEngineApi* api = g_state->api;
  api->send(api->engine, step.channel.c_str(), step.message->data(), step.message->size(),
            ForwardReplyAndContinue, nullptr);
}

void HandleStart(const char* /*channel*/, const uint8_t* /*message*/, size_t /*message_size*/,
                 TavrolinAppResponse* response, void* /*user_data*/) {
  namespace testing = firebase_core_windows::testing;
  // Steps and index are rebuilt together, so a later start message begins again from the first
  // step.
  g_state->steps.clear();
  g_state->steps.push_back(InitializeCoreStep());
  g_state->steps.push_back(InitializeAppStep(testing::kModuleAppName, testing::ModuleAppOptions()));
  g_state->steps.push_back(InitializeCoreStep());
  g_state->steps.push_back(
      InitializeAppStep(testing::kIncompleteAppName, testing::IncompleteOptions()));
  g_state->next_step = 0;
  // The start message gets an empty answer before the first step goes out, not after the whole
  // sequence.
  g_state->api->respond(g_state->api->engine, response, nullptr, 0);
  SendNextStep();
}

void HandleEvent(TavrolinAppEvent event, void* /*user_data*/) {
  if (event == kTavrolinAppEventShutdown) {
    delete g_state;
    g_state = nullptr;
  }
}

}  // namespace

extern "C" TAVROLIN_APP_EXPORT void TavrolinAppMain(const TavrolinAppEngineApi* api, int /*argc*/,
                                                    const char* const* /*argv*/) {
  // The state must exist before the handlers are set, because HandleStart uses it without a null
  // check.
  g_state = new ModuleState();
  g_state->api = api;
  api->set_message_handler(api->engine, firebase_core_windows::testing::kStartChannel, HandleStart,
                           nullptr);
  api->set_event_handler(api->engine, HandleEvent, nullptr);
}
