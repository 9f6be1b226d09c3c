#ifndef CLIENT_WRAPPER_OBJECTS_BASIC_MESSAGE_CHANNEL_H_
#define CLIENT_WRAPPER_OBJECTS_BASIC_MESSAGE_CHANNEL_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client_wrapper/codec/encodable_value.h"
#include "client_wrapper/codec/error_lines.h"
#include "client_wrapper/codec/message_codec.h"
#include "client_wrapper/objects/binary_messenger.h"

namespace flutter {

// Answers one decoded message with a value, encoded by the channel's codec.
template <typename T = EncodableValue>
using MessageReply = std::function<void(const T& reply)>;

// Handles one decoded message; |reply| may be copied and called later, from any thread.
template <typename T = EncodableValue>
using MessageHandler = std::function<void(const T& message, const MessageReply<T>& reply)>;

// The decoding step of a channel: decodes one message that arrived on |channel_name| with
// |codec|. A message the codec cannot decode is answered at once with an empty reply, after one
// error line naming the channel, and yields null.
template <typename T>
std::unique_ptr<T> DecodeOrAnswerEmpty(const MessageCodec<T>& codec,
                                       const std::string& channel_name, const uint8_t* bytes,
                                       size_t size, const BinaryReply& binary_reply) {
  std::unique_ptr<T> message = codec.DecodeMessage(bytes, size);
  if (!message) {
    WriteErrorLine("Unable to decode message on channel " + channel_name);
    binary_reply(nullptr, 0);
  }
  return message;
}

// A channel name bound to a messenger and a codec, so that handlers deal in decoded values.
//
// Platform thread only. The messenger and the codec are borrowed and must outlive every
// registration made through this channel; the channel object itself may be destroyed at once,
// since the registered handler keeps its own copies of what it needs.
template <typename T = EncodableValue>
class BasicMessageChannel {
 public:
  BasicMessageChannel(BinaryMessenger* messenger, const std::string& name,
                      const MessageCodec<T>* codec)
      : messenger_(messenger), name_(name), codec_(codec) {}

  // Routes the channel's messages to |handler|, replacing an earlier one; an empty |handler|
  // removes the registration. A message the codec cannot decode is answered at once with an
  // empty reply, after one error line naming the channel.
  void SetMessageHandler(const MessageHandler<T>& handler) const {
    if (!handler) {
      messenger_->SetMessageHandler(name_, nullptr);
      return;
    }
    const MessageCodec<T>* codec = codec_;
    std::string channel_name = name_;
    BinaryMessageHandler binary_handler = [handler, codec, channel_name](const uint8_t* bytes,
                                                                         size_t size,
                                                                         BinaryReply binary_reply) {
      std::unique_ptr<T> message =
          DecodeOrAnswerEmpty(*codec, channel_name, bytes, size, binary_reply);
      if (!message) return;
      MessageReply<T> reply = [binary_reply, codec](const T& value) {
        std::unique_ptr<std::vector<uint8_t>> encoded = codec->EncodeMessage(value);
        binary_reply(encoded->data(), encoded->size());
      };
      handler(*message, reply);
    };
    messenger_->SetMessageHandler(name_, std::move(binary_handler));
  }

 private:
  BinaryMessenger* messenger_;
  std::string name_;
  const MessageCodec<T>* codec_;
};

}  // namespace flutter

#endif  // CLIENT_WRAPPER_OBJECTS_BASIC_MESSAGE_CHANNEL_H_
