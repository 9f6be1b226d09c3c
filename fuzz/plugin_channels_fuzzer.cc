// Feeds any bytes to the Firebase core plugin: to its codec, and to the handler of each of its six
// channels, where every message must get exactly one reply, and that reply an envelope.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "client_wrapper/codec/encodable_value.h"
#include "client_wrapper/codec/error_envelope.h"
#include "firebase_core_plugin/channels/firebase_app_host_api.h"
#include "firebase_core_plugin/channels/firebase_core_host_api.h"
#include "firebase_core_plugin/channels/testing/capturing_binary_messenger.h"
#include "firebase_core_plugin/channels/testing/fake_host_apis.h"
#include "firebase_core_plugin/messages/pigeon_internal_codec_serializer.h"

namespace {

using firebase_core_windows::FirebaseAppHostApi;
using firebase_core_windows::FirebaseCoreHostApi;
using firebase_core_windows::PluginChannelCodec;

[[noreturn]] void Fail(const char* what, const std::string& channel) {
  std::fprintf(stderr, "%s %s\n", what, channel.c_str());
  std::abort();
}

// Decoding either yields a value, which encodes without failing, or raises one of the record
// errors with its fixed text. (Re-decoding the encoded bytes is not checked: the wire format
// reads an empty typed list with alignment but writes it without, so bytes after one can shift.)
void CheckCodec(const uint8_t* data, size_t size) {
  std::unique_ptr<flutter::EncodableValue> decoded;
  try {
    decoded = PluginChannelCodec().DecodeMessage(data, size);
  } catch (const std::exception& exception) {
    const std::string text = exception.what();
    if (text != "bad variant access" && text != "Bad any_cast") Fail("decoding raised", text);
    return;
  }
  PluginChannelCodec().EncodeMessage(*decoded);
}

// The reply must be an envelope: a list of one element (success), or an error envelope whose
// bytes also start as one, as the trace tools recognise it.
bool IsEnvelope(const std::vector<uint8_t>& reply) {
  const auto decoded = PluginChannelCodec().DecodeMessage(reply);
  const auto* list = std::get_if<flutter::EncodableList>(decoded.get());
  if (list && list->size() == 1) return true;
  return flutter::ReadErrorEnvelope(*decoded).has_value() && flutter::StartsAsErrorEnvelope(reply);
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
    if (!IsEnvelope(replies->front())) Fail("reply is not an envelope on", channel);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The codec writes a line to the standard error stream for every read past the end of a
  // truncated message, up to a thousand and more per input, each flushed: discarding them is
  // what keeps the fuzzer fast. The codec's code runs the same either way.
  static const bool quiet = [] {
    std::cerr.rdbuf(nullptr);
    return true;
  }();
  (void)quiet;
  CheckCodec(data, size);
  CheckChannels(data, size);
  return 0;
}
