/*
 * Joins the message codec to the text grammar: one direction decodes bytes and formats the value,
 * the other parses text and encodes the result. Both use the same codec and the same record forms,
 * which must match for records to keep their tags and names.
 */
#include "codec_text/message_text.h"

#include <exception>
#include <memory>

#include "codec_text/core_record_text.h"
#include "firebase_core_plugin/messages/pigeon_internal_codec_serializer.h"

namespace codec_text {

std::string MessageText(const uint8_t* bytes, size_t size) {
  if (size == 0) return "empty";
  try {
    std::unique_ptr<flutter::EncodableValue> value =
        firebase_core_windows::PluginChannelCodec().DecodeMessage(bytes, size);
    return Format(*value, CoreRecordForms());
  } catch (const std::exception&) {
    return "not decodable: " + HexText(bytes, size, " ");
  }
}

bool MessageFromText(const std::string& text, std::vector<uint8_t>* bytes, std::string* error) {
  flutter::EncodableValue value;
  // A text that does not parse leaves `bytes` as it was.
  if (!Parse(text, &value, error, CoreRecordForms())) return false;
  *bytes = *firebase_core_windows::PluginChannelCodec().EncodeMessage(value);
  return true;
}

std::string HexText(const uint8_t* bytes, size_t size, const char* separator) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (size_t i = 0; i < size; ++i) {
    // The separator goes between pairs only, so two bytes with " " give "81 07".
    if (i > 0) hex += separator;
    hex.push_back(kDigits[bytes[i] >> 4]);
    hex.push_back(kDigits[bytes[i] & 0xF]);
  }
  return hex;
}

}  // namespace codec_text
