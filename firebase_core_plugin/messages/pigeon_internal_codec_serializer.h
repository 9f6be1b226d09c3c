// PigeonInternalCodecSerializer: the standard serializer extended with the plugin's two records.
//
// A custom value holding a CoreFirebaseOptions is written as tag 129 followed by the record's
// fourteen-element list; one holding a CoreInitializeResponse as tag 130 followed by its
// four-element list. Every other value and tag keeps its standard meaning. Records may appear at
// any depth, since lists and maps are written and read through the virtual operations.
//
// Reading tag 129 or 130 throws BadVariantAccess (checked_access.h) or
// flutter::BadCustomValueCast when the nested value is not a well-formed record list; nothing is
// caught here. The serializer has no state; it may be used from any thread.
#ifndef FIREBASE_CORE_PLUGIN_MESSAGES_PIGEON_INTERNAL_CODEC_SERIALIZER_H_
#define FIREBASE_CORE_PLUGIN_MESSAGES_PIGEON_INTERNAL_CODEC_SERIALIZER_H_

#include <cstdint>

#include "client_wrapper/codec/byte_streams.h"
#include "client_wrapper/codec/encodable_value.h"
#include "client_wrapper/codec/standard_codec_serializer.h"
#include "client_wrapper/codec/standard_message_codec.h"
#include "firebase_core_plugin/messages/core_initialize_response.h"

namespace firebase_core_windows {

class PigeonInternalCodecSerializer : public flutter::StandardCodecSerializer {
 public:
  static constexpr uint8_t kCoreFirebaseOptionsTag = 129;
  static constexpr uint8_t kCoreInitializeResponseTag = 130;

  PigeonInternalCodecSerializer();
  ~PigeonInternalCodecSerializer() override;

  // The process-wide instance, created on first use and destroyed at process exit.
  static const PigeonInternalCodecSerializer& GetInstance();

  void WriteValue(const flutter::EncodableValue& value,
                  flutter::ByteStreamWriter* stream) const override;
  flutter::EncodableValue ReadValueOfType(uint8_t type,
                                          flutter::ByteStreamReader* stream) const override;

 private:
  // The standard codec's tags of the values a record list is written with.
  static constexpr uint8_t kStringTag = 7;
  static constexpr uint8_t kListTag = 12;

  // The response's four-element list, its name written straight from the record.
  void WriteResponseList(const CoreInitializeResponse& response,
                         flutter::ByteStreamWriter* stream) const;
};

// The codec of every channel of the plugin: the standard codec bound to
// PigeonInternalCodecSerializer::GetInstance(). One process-wide object, never destroyed.
const flutter::StandardMessageCodec& PluginChannelCodec();

}  // namespace firebase_core_windows

#endif  // FIREBASE_CORE_PLUGIN_MESSAGES_PIGEON_INTERNAL_CODEC_SERIALIZER_H_
