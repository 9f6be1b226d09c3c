#include "firebase_core_plugin/messages/pigeon_internal_codec_serializer.h"

#include "firebase_core_plugin/messages/checked_access.h"
#include "firebase_core_plugin/messages/core_firebase_options.h"
#include "firebase_core_plugin/messages/core_initialize_response.h"

namespace firebase_core_windows {

PigeonInternalCodecSerializer::PigeonInternalCodecSerializer() = default;

PigeonInternalCodecSerializer::~PigeonInternalCodecSerializer() = default;

const PigeonInternalCodecSerializer& PigeonInternalCodecSerializer::GetInstance() {
  static const PigeonInternalCodecSerializer instance;
  return instance;
}

void PigeonInternalCodecSerializer::WriteValue(const flutter::EncodableValue& value,
                                               flutter::ByteStreamWriter* stream) const {
  if (const auto* custom = std::get_if<flutter::CustomEncodableValue>(&value)) {
    if (const auto* options = custom->GetIf<CoreFirebaseOptions>()) {
      stream->WriteByte(kCoreFirebaseOptionsTag);
      // The nested value is a plain list of strings and nulls, so this call falls through to the
      // base class.
      WriteValue(flutter::EncodableValue(options->ToEncodableList()), stream);
      return;
    }
    if (const auto* response = custom->GetIf<CoreInitializeResponse>()) {
      stream->WriteByte(kCoreInitializeResponseTag);
      WriteResponseList(*response, stream);
      return;
    }
  }
  flutter::StandardCodecSerializer::WriteValue(value, stream);
}

void PigeonInternalCodecSerializer::WriteResponseList(const CoreInitializeResponse& response,
                                                      flutter::ByteStreamWriter* stream) const {
  const flutter::EncodableList rest = response.FieldsAfterName();
  stream->WriteByte(kListTag);
  WriteSize(rest.size() + 1, stream);
  const std::string_view name = response.name();
  stream->WriteByte(kStringTag);
  WriteSize(name.size(), stream);
  stream->WriteBytes(reinterpret_cast<const uint8_t*>(name.data()), name.size());
  for (const flutter::EncodableValue& field : rest) WriteValue(field, stream);
}

flutter::EncodableValue PigeonInternalCodecSerializer::ReadValueOfType(
    uint8_t type, flutter::ByteStreamReader* stream) const {
  switch (type) {
    case kCoreFirebaseOptionsTag:
      // ReadValue consumes the nested tag and value; the temporary it returns lives until the
      // record has copied its strings.
      return flutter::CustomEncodableValue(CoreFirebaseOptions::FromEncodableList(
          GetOrThrow<flutter::EncodableList>(ReadValue(stream))));
    case kCoreInitializeResponseTag:
      return flutter::CustomEncodableValue(CoreInitializeResponse::FromEncodableList(
          GetOrThrow<flutter::EncodableList>(ReadValue(stream))));
    default:
      return flutter::StandardCodecSerializer::ReadValueOfType(type, stream);
  }
}

const flutter::StandardMessageCodec& PluginChannelCodec() {
  return flutter::StandardMessageCodec::GetInstance(&PigeonInternalCodecSerializer::GetInstance());
}

}  // namespace firebase_core_windows
