#include "client_wrapper/codec/standard_message_codec.h"

#include <map>

#include "base/mutex.h"
#include "client_wrapper/codec/byte_buffer_streams.h"

namespace flutter {

namespace {

// Capacity given to every new output buffer, so that small messages grow it at most once or
// twice.
constexpr size_t kInitialEncodeCapacity = 128;

}  // namespace

const StandardMessageCodec& StandardMessageCodec::GetInstance(
    const StandardCodecSerializer* serializer) {
  if (serializer == nullptr) serializer = &StandardCodecSerializer::GetInstance();
  // The registry and its codecs are never destroyed, so codecs stay valid during process exit.
  struct Registry {
    tavrolin::Mutex mutex;
    std::map<const StandardCodecSerializer*, std::unique_ptr<StandardMessageCodec>> codecs
        TAVROLIN_GUARDED_BY(mutex);
  };
  static Registry* const registry = new Registry();
  tavrolin::MutexLock lock(registry->mutex);
  std::unique_ptr<StandardMessageCodec>& codec = registry->codecs[serializer];
  if (!codec) codec.reset(new StandardMessageCodec(serializer));
  return *codec;
}

StandardMessageCodec::StandardMessageCodec(const StandardCodecSerializer* serializer)
    : serializer_(serializer) {}

StandardMessageCodec::~StandardMessageCodec() = default;

std::unique_ptr<EncodableValue> StandardMessageCodec::DecodeMessageInternal(
    const uint8_t* binary_message, size_t message_size) const {
  if (binary_message == nullptr) return std::make_unique<EncodableValue>();
  ByteBufferStreamReader stream(binary_message, message_size);
  const uint8_t type = stream.ReadByte();
  return std::make_unique<EncodableValue>(serializer_->ReadValueOfType(type, &stream));
}

std::unique_ptr<std::vector<uint8_t>> StandardMessageCodec::EncodeMessageInternal(
    const EncodableValue& message) const {
  auto encoded = std::make_unique<std::vector<uint8_t>>();
  encoded->reserve(kInitialEncodeCapacity);
  ByteBufferStreamWriter stream(encoded.get());
  serializer_->WriteValue(message, &stream);
  return encoded;
}

}  // namespace flutter
