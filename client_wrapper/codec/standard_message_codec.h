// The standard message codec: a MessageCodec over EncodableValue that encodes with a
// StandardCodecSerializer (the default one, or an extension of it).
#ifndef CLIENT_WRAPPER_CODEC_STANDARD_MESSAGE_CODEC_H_
#define CLIENT_WRAPPER_CODEC_STANDARD_MESSAGE_CODEC_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "client_wrapper/codec/encodable_value.h"
#include "client_wrapper/codec/message_codec.h"
#include "client_wrapper/codec/standard_codec_serializer.h"

namespace flutter {

// Instances come only from GetInstance and live until the process ends. They hold no state of
// their own and may be used by any number of threads at once.
class StandardMessageCodec : public MessageCodec<EncodableValue> {
 public:
  // The codec bound to `serializer` (the default serializer when null), created on the first
  // request for that serializer; every later request returns the same object. The serializer
  // must live as long as the process. Safe to call from any thread.
  static const StandardMessageCodec& GetInstance(
      const StandardCodecSerializer* serializer = nullptr);

  ~StandardMessageCodec() override;

  StandardMessageCodec(const StandardMessageCodec&) = delete;
  StandardMessageCodec& operator=(const StandardMessageCodec&) = delete;

 protected:
  // A null `binary_message` decodes as null without a line. Otherwise the message is one encoded
  // value at the start of the bytes; bytes after it are ignored.
  std::unique_ptr<EncodableValue> DecodeMessageInternal(const uint8_t* binary_message,
                                                        size_t message_size) const override;
  std::unique_ptr<std::vector<uint8_t>> EncodeMessageInternal(
      const EncodableValue& message) const override;

 private:
  explicit StandardMessageCodec(const StandardCodecSerializer* serializer);

  // Not owned.
  const StandardCodecSerializer* serializer_;
};

}  // namespace flutter

#endif  // CLIENT_WRAPPER_CODEC_STANDARD_MESSAGE_CODEC_H_
