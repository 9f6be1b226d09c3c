#include "firebase_core_plugin/channels/host_api_channel.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client_wrapper/codec/error_lines.h"
#include "client_wrapper/objects/basic_message_channel.h"
#include "client_wrapper/objects/binary_messenger_impl.h"
#include "firebase_core_plugin/channels/reply_envelope.h"
#include "firebase_core_plugin/messages/checked_access.h"
#include "firebase_core_plugin/messages/pigeon_internal_codec_serializer.h"

namespace firebase_core_windows {
namespace {

// Handles one message on the channel `name`: decodes it and hands it to `handler`. A standard
// exception raised in decoding (a malformed record) or in taking the arguments and calling the
// implementation is answered with the exception's error reply instead of escaping into the
// engine; one raised after the message was answered is written as an error line instead, since
// the message has its answer. Other exceptions pass through.
void HandleMessage(const std::string& name, const RequestHandler& handler, const uint8_t* bytes,
                   size_t size, const flutter::BinaryReply& reply) {
  // Whether the handler answered; its reply may be called later, on any thread. A message that
  // does not decode is answered by the decoding step, which then raises nothing more.
  auto answered = std::make_shared<std::atomic<bool>>(false);
  try {
    std::unique_ptr<flutter::EncodableValue> message =
        flutter::DecodeOrAnswerEmpty(PluginChannelCodec(), name, bytes, size, reply);
    if (!message) return;
    // Nothing reads the bytes again: a large message is not held beside its decoded values.
    flutter::ReleaseIncomingMessage(reply);
    // Answers with the value, encoded with the plugin's codec.
    handler(std::move(*message), [reply, answered](flutter::EncodableValue value) {
      std::unique_ptr<std::vector<uint8_t>> encoded = PluginChannelCodec().EncodeMessage(value);
      value = flutter::EncodableValue();
      answered->store(true);
      flutter::ReplyTakingBuffer(reply, std::move(*encoded));
    });
  } catch (const std::exception& exception) {
    if (answered->load()) {
      flutter::WriteErrorLine("Exception raised after the reply on channel " + name + ": " +
                              ExceptionText(exception));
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
