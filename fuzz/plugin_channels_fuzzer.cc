// Feeds any bytes to the Firebase core plugin: to its codec, where a message that decodes must
// encode to bytes that decode again, and to the handler of each of its six channels, where every
// message must get exactly one reply.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "firebase_core_plugin/firebase_app_host_api.h"
#include "firebase_core_plugin/firebase_core_host_api.h"
#include "firebase_core_plugin/pigeon_internal_codec_serializer.h"
#include "firebase_core_plugin/testing/capturing_binary_messenger.h"
#include "firebase_core_plugin/testing/fake_host_apis.h"

namespace {

using firebase_core_windows::FirebaseAppHostApi;
using firebase_core_windows::FirebaseCoreHostApi;
using firebase_core_windows::PluginChannelCodec;

[[noreturn]] void Fail(const char* what, const std::string& channel) {
  std::fprintf(stderr, "%s %s\n", what, channel.c_str());
  std::abort();
}

void CheckCodec(const uint8_t* data, size_t size) {
  std::unique_ptr<std::vector<uint8_t>> encoded;
  try {
    encoded = PluginChannelCodec().EncodeMessage(*PluginChannelCodec().DecodeMessage(data, size));
  } catch (const std::exception&) {
    return;  // A malformed record; the channels answer it with an error reply.
  }
  try {
    PluginChannelCodec().DecodeMessage(*encoded);
  } catch (const std::exception&) {
    Fail("re-encoded message does not decode", "");
  }
}

void CheckChannels(const uint8_t* data, size_t size) {
  firebase_core_windows::testing::CapturingBinaryMessenger messenger;
  firebase_core_windows::testing::FakeCoreHostApi core_api;
  firebase_core_windows::testing::FakeAppHostApi app_api;
  // Odd first bytes make every operation report an error instead of its result.
  if (size > 0 && data[0] % 2 == 1) {
    core_api.behaviour.error = firebase_core_windows::FlutterError("code", "message");
    app_api.behaviour.error = core_api.behaviour.error;
  }
  FirebaseCoreHostApi::AttachChannels(&messenger, &core_api);
  FirebaseAppHostApi::AttachChannels(&messenger, &app_api);
  for (const std::string& channel : messenger.channels()) {
    const auto replies = messenger.Deliver(channel, data, size);
    if (!replies || replies->size() != 1) Fail("not exactly one reply on", channel);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckCodec(data, size);
  CheckChannels(data, size);
  return 0;
}
