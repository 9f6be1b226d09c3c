#include "firebase_core_plugin/channels/host_api_channel.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client_wrapper/objects/basic_message_channel.h"
#include "firebase_core_plugin/channels/reply_envelope.h"
#include "firebase_core_plugin/messages/checked_access.h"
#include "firebase_core_plugin/messages/pigeon_internal_codec_serializer.h"

namespace firebase_core_windows {
namespace {

// Answers with `binary_reply` the value it is given, encoded with the plugin's codec.
RequestReply EncodingReply(flutter::BinaryReply binary_reply) {
  return [binary_reply = std::move(binary_reply)](flutter::EncodableValue value) {
    std::unique_ptr<std::vector<uint8_t>> encoded = PluginChannelCodec().EncodeMessage(value);
    value = flutter::EncodableValue();
    binary_reply(encoded->data(), encoded->size());
  };
}

// Handles one message on the channel `name`: decodes it and hands it to `handler`. A standard
// exception raised in decoding (a malformed record) or in taking the arguments and calling the
// implementation is answered with the exception's error reply instead of escaping into the
// engine; one raised after the message was answered is written to the standard error stream
// instead, since the message has its answer. Other exceptions pass through.
void HandleMessage(const std::string& name, const RequestHandler& handler, const uint8_t* bytes,
                   size_t size, const flutter::BinaryReply& reply) {
  // Notes that the message was answered; copies may be called later, on any thread.
  auto answered = std::make_shared<std::atomic<bool>>(false);
  flutter::BinaryReply noting_reply = [reply, answered](const uint8_t* reply_bytes,
                                                        size_t reply_size) {
    answered->store(true);
    reply(reply_bytes, reply_size);
  };
  try {
    std::unique_ptr<flutter::EncodableValue> message =
        flutter::DecodeOrAnswerEmpty(PluginChannelCodec(), name, bytes, size, noting_reply);
    if (!message) return;
    handler(std::move(*message), EncodingReply(std::move(noting_reply)));
  } catch (const std::exception& exception) {
    if (answered->load()) {
      std::cerr << "Exception raised after the reply on channel " << name << ": "
                << ExceptionText(exception) << std::endl;
      return;
    }
    const std::unique_ptr<std::vector<uint8_t>> error_bytes =
        PluginChannelCodec().EncodeMessage(ErrorReply(ExceptionText(exception)));
    reply(error_bytes->data(), error_bytes->size());
  }
}

}  // namespace

std::string ChannelName(std::string_view base, std::string_view suffix) {
  std::string name(base);
  if (!suffix.empty()) {
    name += '.';
    name += suffix;
  }
  return name;
}

void AttachChannel(flutter::BinaryMessenger* messenger, const std::string& name,
                   const RequestHandler& handler) {
  if (!handler) {
    messenger->SetMessageHandler(name, nullptr);
    return;
  }
  messenger->SetMessageHandler(
      name, [name, handler](const uint8_t* bytes, size_t size, flutter::BinaryReply reply) {
        HandleMessage(name, handler, bytes, size, reply);
      });
}

flutter::EncodableValue* TakeArgument(flutter::EncodableValue& message, size_t position,
                                      const std::string& null_text, const RequestReply& reply) {
  flutter::EncodableValue& argument =
      ElementAt(GetOrThrow<flutter::EncodableList>(message), position);
  if (!argument.IsNull()) return &argument;
  reply(ErrorReply(null_text));
  return nullptr;
}

}  // namespace firebase_core_windows
