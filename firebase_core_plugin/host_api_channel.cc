#include "firebase_core_plugin/host_api_channel.h"

#include <atomic>
#include <exception>
#include <memory>
#include <utility>

#include "firebase_core_plugin/checked_access.h"
#include "firebase_core_plugin/pigeon_internal_codec_serializer.h"
#include "firebase_core_plugin/reply_envelope.h"

namespace firebase_core_windows {
namespace {

// Hands the channel's byte handler to the real messenger inside a guard. Decoding a request
// raises a standard exception for a malformed record; such a message would otherwise escape
// the channel unanswered. The guard answers it with the exception's error reply, unless the
// handler already answered. Lives only while a channel registers through it.
class DecodeGuardMessenger : public flutter::BinaryMessenger {
 public:
  explicit DecodeGuardMessenger(flutter::BinaryMessenger* target) : target_(target) {}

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
    target_->SetMessageHandler(channel, [handler = std::move(handler)](const uint8_t* message,
                                                                       size_t message_size,
                                                                       flutter::BinaryReply reply) {
      // A reply may be made later on another thread; the flag is only read here, after the
      // handler has raised.
      auto answered = std::make_shared<std::atomic<bool>>(false);
      flutter::BinaryReply marking_reply = [reply, answered](const uint8_t* bytes, size_t size) {
        answered->store(true);
        reply(bytes, size);
      };
      try {
        handler(message, message_size, std::move(marking_reply));
      } catch (const std::exception& exception) {
        if (answered->load()) throw;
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
                   const flutter::MessageHandler<>& handler) {
  DecodeGuardMessenger guard(messenger);
  flutter::BasicMessageChannel<>(&guard, name, &PluginChannelCodec()).SetMessageHandler(handler);
}

void AnswerExceptions(const flutter::MessageReply<>& reply,
                      const std::function<void()>& take_and_call) {
  try {
    take_and_call();
  } catch (const std::exception& exception) {
    reply(ErrorReply(ExceptionText(exception)));
  }
}

const flutter::EncodableValue* TakeArgument(const flutter::EncodableValue& message, size_t position,
                                            const std::string& null_text,
                                            const flutter::MessageReply<>& reply) {
  const flutter::EncodableValue& argument =
      ElementAt(GetOrThrow<flutter::EncodableList>(message), position);
  if (!argument.IsNull()) return &argument;
  reply(ErrorReply(null_text));
  return nullptr;
}

}  // namespace firebase_core_windows
