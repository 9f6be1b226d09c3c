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

#include "firebase_core_plugin/channels/reply_envelope.h"
#include "firebase_core_plugin/messages/checked_access.h"
#include "firebase_core_plugin/messages/pigeon_internal_codec_serializer.h"

namespace firebase_core_windows {
namespace {

// Registers a channel's byte handler with the real messenger inside a guard that answers
// exceptions: a standard exception raised while the message is handled, in decoding (a malformed
// record) or in taking the arguments and calling the implementation, is answered with the
// exception's error reply instead of escaping into the engine. One raised after the message was
// answered is written to the standard error stream instead, since the message has its answer.
// Every answer goes to the messenger's reply, which refuses a second one with its own error line.
// Other exceptions pass through. The guard object lives only while a channel registers through
// it; the handlers it builds hold no reference to it.
class ExceptionReplyingMessenger : public flutter::BinaryMessenger {
 public:
  explicit ExceptionReplyingMessenger(flutter::BinaryMessenger* target) : target_(target) {}

  void Send(const std::string& channel, const uint8_t* message, size_t message_size,
            flutter::BinaryReply reply) const override {
    target_->Send(channel, message, message_size, std::move(reply));
  }

  void SetMessageHandler(const std::string& channel,
                         flutter::BinaryMessageHandler handler) override {
    if (!handler) {
      target_->SetMessageHandler(channel, nullptr);
      return;
    }
    target_->SetMessageHandler(channel, [channel, handler = std::move(handler)](
                                            const uint8_t* message, size_t message_size,
                                            const flutter::BinaryReply& reply) {
      // Notes that the message was answered; copies may be called later, on any thread.
      auto answered = std::make_shared<std::atomic<bool>>(false);
      flutter::BinaryReply noting_reply = [reply, answered](const uint8_t* bytes, size_t size) {
        answered->store(true);
        reply(bytes, size);
      };
      try {
        handler(message, message_size, noting_reply);
      } catch (const std::exception& exception) {
        if (answered->load()) {
          std::cerr << "Exception raised after the reply on channel " << channel << ": "
                    << ExceptionText(exception) << std::endl;
          return;
        }
        const std::unique_ptr<std::vector<uint8_t>> bytes =
            PluginChannelCodec().EncodeMessage(ErrorReply(ExceptionText(exception)));
        reply(bytes->data(), bytes->size());
      }
    });
  }

 private:
  flutter::BinaryMessenger* target_;
};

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
  ExceptionReplyingMessenger guard(messenger);
  if (!handler) {
    guard.SetMessageHandler(name, nullptr);
    return;
  }
  guard.SetMessageHandler(name, [handler, name](const uint8_t* bytes, size_t size,
                                                const flutter::BinaryReply& binary_reply) {
    std::unique_ptr<flutter::EncodableValue> message =
        PluginChannelCodec().DecodeMessage(bytes, size);
    if (!message) {
      std::cerr << "Unable to decode message on channel " << name << std::endl;
      binary_reply(nullptr, 0);
      return;
    }
    const RequestReply reply = [binary_reply](flutter::EncodableValue value) {
      std::unique_ptr<std::vector<uint8_t>> encoded = PluginChannelCodec().EncodeMessage(value);
      value = flutter::EncodableValue();
      binary_reply(encoded->data(), encoded->size());
    };
    handler(std::move(*message), reply);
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
