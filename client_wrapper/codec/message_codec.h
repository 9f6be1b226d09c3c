// The interface of a codec that turns whole channel messages of type T into bytes and back.
#ifndef CLIENT_WRAPPER_CODEC_MESSAGE_CODEC_H_
#define CLIENT_WRAPPER_CODEC_MESSAGE_CODEC_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace flutter {

// Codecs are immutable after construction and may be used by any thread. They never throw for
// bad input; how they report it is up to the implementation.
template <typename T>
class MessageCodec {
 public:
  MessageCodec() = default;
  virtual ~MessageCodec() = default;

  MessageCodec(const MessageCodec&) = delete;
  MessageCodec& operator=(const MessageCodec&) = delete;

  // Decodes the message in `message_size` bytes at `binary_message`, which are only read during
  // the call. The caller owns the result.
  std::unique_ptr<T> DecodeMessage(const uint8_t* binary_message, size_t message_size) const {
    return DecodeMessageInternal(binary_message, message_size);
  }
  std::unique_ptr<T> DecodeMessage(const std::vector<uint8_t>& message) const {
    return DecodeMessageInternal(message.data(), message.size());
  }

  // Encodes `message`; the caller owns the bytes.
  std::unique_ptr<std::vector<uint8_t>> EncodeMessage(const T& message) const {
    return EncodeMessageInternal(message);
  }

 protected:
  virtual std::unique_ptr<T> DecodeMessageInternal(const uint8_t* binary_message,
                                                   size_t message_size) const = 0;
  virtual std::unique_ptr<std::vector<uint8_t>> EncodeMessageInternal(const T& message) const = 0;
};

}  // namespace flutter

#endif  // CLIENT_WRAPPER_CODEC_MESSAGE_CODEC_H_
