#include "firebase_app/encoding/variant_to_json.h"

#include <charconv>
#include <cstring>

#include "firebase_app/base/log.h"
#include "flatbuffers/util.h"

namespace firebase {
namespace {

// Appends `text` up to its first NUL as a quoted JSON string. Bytes that are not UTF-8 are
// written as \xXX, so the escaper cannot fail.
void WriteString(const char* text, std::string* json) {
  flatbuffers::EscapeString(text, std::strlen(text), json, /*allow_non_utf8=*/true,
                            /*natural_utf8=*/false);
}

bool IsFundamental(const Variant& variant) {
  switch (variant.type()) {
    case Variant::kInternalTypeInt64:
    case Variant::kInternalTypeDouble:
    case Variant::kInternalTypeBool:
      return true;
    default:
      return variant.is_string();
  }
}

// Appends the JSON text of `variant`; false, after logging why, when it cannot be written.
bool WriteValue(const Variant& variant, std::string* json) {
  switch (variant.type()) {
    case Variant::kInternalTypeNull:
      json->append("null");
      return true;
    case Variant::kInternalTypeInt64: {
      char text[24];
      json->append(text, std::to_chars(text, text + sizeof(text), variant.int64_value()).ptr);
      return true;
    }
    case Variant::kInternalTypeDouble: {
      // As an output stream writes a double at precision 17, independent of the locale.
      char text[32];
      json->append(text, std::to_chars(text, text + sizeof(text), variant.double_value(),
                                       std::chars_format::general, 17)
                             .ptr);
      return true;
    }
    case Variant::kInternalTypeBool:
      json->append(variant.bool_value() ? "true" : "false");
      return true;
    case Variant::kInternalTypeVector: {
      json->push_back('[');
      bool first = true;
      for (const Variant& element : variant.vector()) {
        if (!first) json->push_back(',');
        first = false;
        if (!WriteValue(element, json)) return false;
      }
      json->push_back(']');
      return true;
    }
    case Variant::kInternalTypeMap: {
      json->push_back('{');
      bool first = true;
      for (const auto& [key, value] : variant.map()) {
        if (!IsFundamental(key)) {
          LogError("Variants of non-fundamental types may not be used as map keys.");
          return false;
        }
        if (!first) json->push_back(',');
        first = false;
        WriteString(key.AsString().string_value(), json);
        json->push_back(':');
        if (!WriteValue(value, json)) return false;
      }
      json->push_back('}');
      return true;
    }
    default:
      if (variant.is_string()) {
        WriteString(variant.string_value(), json);
        return true;
      }
      LogError("Variants containing blobs are not supported.");
      return false;
  }
}

}  // namespace

std::string VariantToJson(const Variant& variant) {
  std::string json;
  if (!WriteValue(variant, &json)) json.clear();
  return json;
}

}  // namespace firebase
