// Parses any text in the codec tool's text form with the plugin's records, as --send does. Text
// that parses survives the round trip parse -> encode -> decode -> print -> parse wherever the
// wire format allows it (OutsideRoundTrip): the decoded value prints as the parsed one, and that
// text reads back and encodes to the same bytes. Text that does not parse fails with a message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "client_wrapper/codec/encodable_value.h"
#include "codec_text/codec_text.h"
#include "codec_text/core_record_text.h"
#include "codec_text/message_text.h"
#include "firebase_core_plugin/messages/pigeon_internal_codec_serializer.h"

namespace {

using flutter::EncodableValue;

// Whether the round trip cannot hold for `value`, by the wire format's own rules:
// - An empty typed list of wider than byte elements is written without the alignment padding
//   that the reader skips even when the list is empty, so what follows it can read shifted.
// - Records compare by identity, so a map keyed by two or more of them orders its entries by
//   where they happen to be allocated, and two equal copies may encode and print differently.
bool OutsideRoundTrip(const EncodableValue& value);

bool AnyOutsideRoundTrip(const flutter::EncodableList& list) {
  for (const EncodableValue& element : list) {
    if (OutsideRoundTrip(element)) return true;
  }
  return false;
}

template <typename Element>
bool IsEmptyWideList(const EncodableValue& value) {
  const auto* list = std::get_if<std::vector<Element>>(&value);
  return list != nullptr && list->empty();
}

bool OutsideRoundTrip(const EncodableValue& value) {
  if (IsEmptyWideList<int32_t>(value) || IsEmptyWideList<int64_t>(value) ||
      IsEmptyWideList<double>(value) || IsEmptyWideList<float>(value)) {
    return true;
  }
  if (const auto* list = std::get_if<flutter::EncodableList>(&value)) {
    return AnyOutsideRoundTrip(*list);
  }
  if (const auto* map = std::get_if<flutter::EncodableMap>(&value)) {
    int record_keys = 0;
    for (const auto& [key, entry] : *map) {
      if (std::holds_alternative<flutter::CustomEncodableValue>(key)) ++record_keys;
      if (record_keys > 1 || OutsideRoundTrip(key) || OutsideRoundTrip(entry)) return true;
    }
  }
  if (const auto* record = std::get_if<flutter::CustomEncodableValue>(&value)) {
    for (const codec_text::RecordForm& form : codec_text::CoreRecordForms()) {
      const std::optional<flutter::EncodableList> fields = form.to_list(*record);
      if (fields.has_value()) return AnyOutsideRoundTrip(*fields);
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  EncodableValue value;
  std::string error;
  if (!codec_text::Parse(text, &value, &error, codec_text::CoreRecordForms())) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (OutsideRoundTrip(value)) return 0;
  const std::vector<uint8_t> bytes =
      *firebase_core_windows::PluginChannelCodec().EncodeMessage(value);
  const std::string printed = codec_text::MessageText(bytes.data(), bytes.size());
  if (printed != codec_text::Format(value, codec_text::CoreRecordForms())) std::abort();
  std::vector<uint8_t> again;
  if (!codec_text::MessageFromText(printed, &again, &error) || again != bytes) std::abort();
  return 0;
}
