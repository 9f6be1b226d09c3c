#include "firebase_app/app/config_diagnosis.h"

#include <flatbuffers/flexbuffers.h>
#include <flatbuffers/idl.h>

#include <cstdio>
#include <optional>
#include <string>

#include "base/utf8.h"
#include "firebase_app/app/google_services_schema.h"

namespace firebase {
namespace {

constexpr char kSaveAsUtf8[] = "save the file as UTF-8";

bool StartsWithUtf16ByteOrderMark(std::string_view text) {
  return text.rfind("\xFF\xFE", 0) == 0 || text.rfind("\xFE\xFF", 0) == 0;
}

// "line L, column C", as every position in these texts reads.
std::string LineAndColumn(size_t line, size_t column) {
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The line and column of the byte at `offset` (both counted from 1).
std::string Position(std::string_view text, size_t offset) {
  size_t line = 1;
  size_t line_start = 0;
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  return LineAndColumn(line, offset - line_start + 1);
}

// The offset of the first byte of the first malformed UTF-8 part; none when there is none.
std::optional<size_t> FirstMalformedByte(std::string_view text) {
  tavrolin::Utf8Decoder decoder;
  size_t part_start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    switch (decoder.Feed(static_cast<unsigned char>(text[i]))) {
      case tavrolin::Utf8Decoder::Step::kIncomplete:
        break;
      case tavrolin::Utf8Decoder::Step::kScalar:
        part_start = i + 1;
        break;
      case tavrolin::Utf8Decoder::Step::kMalformed:
      case tavrolin::Utf8Decoder::Step::kMalformedBefore:
        return part_start;
    }
  }
  if (decoder.Finish()) return part_start;
  return std::nullopt;
}

// The parser's "L: C: error: message" (on Windows "(L, C): error: message") as "line L, column
// C: message", the same on every platform; other texts unchanged.
std::string ParserMessage(const std::string& parser_error) {
  for (const char* format : {"%lu: %lu: error: %n", "(%lu, %lu): error: %n"}) {
    unsigned long line = 0;
    unsigned long column = 0;
    int consumed = 0;
    if (std::sscanf(parser_error.c_str(), format, &line, &column, &consumed) == 2 && consumed > 0) {
      return LineAndColumn(line, column) + ": " +
             parser_error.substr(static_cast<size_t>(consumed));
    }
  }
  return parser_error;
}

std::string KindOf(const flexbuffers::Reference& value) {
  if (value.IsNull()) return "null";
  if (value.IsBool()) return "true or false";
  if (value.IsNumeric()) return "a number";
  if (value.IsString()) return "a string";
  if (value.IsMap()) return "an object";
  if (value.IsAnyVector()) return "a list";
  return "a value of another kind";
}

std::string NeededKind(const flatbuffers::Type& type) {
  switch (type.base_type) {
    case flatbuffers::BASE_TYPE_STRING:
      return "a string";
    case flatbuffers::BASE_TYPE_STRUCT:
      return "an object";
    case flatbuffers::BASE_TYPE_VECTOR:
      return "a list of objects";
    default:
      return "a whole number";
  }
}

bool HasKind(const flexbuffers::Reference& value, const flatbuffers::Type& type) {
  switch (type.base_type) {
    case flatbuffers::BASE_TYPE_STRING:
      return value.IsString();
    case flatbuffers::BASE_TYPE_STRUCT:
      return value.IsMap();
    case flatbuffers::BASE_TYPE_VECTOR:
      // A FlexBuffers map is a vector too.
      return value.IsAnyVector() && !value.IsMap();
    default:
      return value.IsInt() || value.IsUInt() || value.IsBool();
  }
}

std::string Mismatch(const std::string& path, const flexbuffers::Reference& value,
                     const flatbuffers::Type& needed) {
  return "the value of " + path + " is " + KindOf(value) + ", where " + NeededKind(needed) +
         " is needed";
}

std::optional<std::string> FindMismatchInTable(const flexbuffers::Map& map,
                                               const flatbuffers::StructDef& table,
                                               const std::string& path);

// The first value at or below `path` whose kind `type` does not take; none when every value fits.
// A null value is an absent field, which always fits.
std::optional<std::string> FindMismatch(const flexbuffers::Reference& value,
                                        const flatbuffers::Type& type, const std::string& path) {
  if (value.IsNull()) return std::nullopt;
  if (!HasKind(value, type)) return Mismatch(path, value, type);
  if (type.base_type == flatbuffers::BASE_TYPE_STRUCT) {
    return FindMismatchInTable(value.AsMap(), *type.struct_def, path);
  }
  if (type.base_type == flatbuffers::BASE_TYPE_VECTOR) {
    const flatbuffers::Type element = type.VectorType();
    const flexbuffers::Vector elements = value.AsVector();
    for (size_t i = 0; i < elements.size(); ++i) {
      const std::string element_path = path + "[" + std::to_string(i) + "]";
      const flexbuffers::Reference item = elements[i];
      if (item.IsNull()) return Mismatch(element_path, item, element);
      if (auto found = FindMismatch(item, element, element_path)) return found;
    }
  }
  return std::nullopt;
}

std::optional<std::string> FindMismatchInTable(const flexbuffers::Map& map,
                                               const flatbuffers::StructDef& table,
                                               const std::string& path) {
  const flexbuffers::TypedVector keys = map.Keys();
  const flexbuffers::Vector values = map.Values();
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string key = keys[i].AsKey();
    // Keys the layout does not know are passed over, as the parser passes them over.
    const flatbuffers::FieldDef* field = table.fields.Lookup(key);
    if (field == nullptr) continue;
    const std::string key_path = path.empty() ? key : path + "." + key;
    if (auto found = FindMismatch(values[i], field->value.type, key_path)) return found;
  }
  return std::nullopt;
}

// The first key of the JSON value `root` whose value is of a kind the configuration file's layout
// does not take there; none when every kind fits.
std::optional<std::string> FindKindMismatch(const flexbuffers::Reference& root) {
  flatbuffers::Parser schema;
  if (!schema.Parse(kGoogleServicesSchema) || schema.root_struct_def_ == nullptr) {
    return std::nullopt;
  }
  if (!root.IsMap()) return "the top level is " + KindOf(root) + ", where an object is needed";
  return FindMismatchInTable(root.AsMap(), *schema.root_struct_def_, "");
}

}  // namespace

std::string DescribeInvalidConfig(std::string_view text, const std::string& parser_error) {
  if (StartsWithUtf16ByteOrderMark(text)) {
    return std::string("UTF-16 text, not UTF-8: ") + kSaveAsUtf8;
  }
  if (text.find('\0') != std::string_view::npos) {
    return std::string("not UTF-8 text: it holds NUL bytes, as UTF-16 text does; ") + kSaveAsUtf8;
  }
  if (const std::optional<size_t> malformed = FirstMalformedByte(text)) {
    return "not UTF-8 text (" + Position(text, *malformed) + "): " + kSaveAsUtf8;
  }
  // The text holds no NUL: it is NUL-terminated, as the parsers need.
  const std::string terminated(text);
  if (terminated.find_first_not_of(" \t\r\n") == std::string::npos) {
    return "empty: it holds no JSON object";
  }
  // JSON as such, read without the layout.
  flatbuffers::Parser json;
  flexbuffers::Builder value;
  if (!json.ParseFlexBuffer(terminated.c_str(), nullptr, &value)) {
    return "not JSON: " + ParserMessage(json.error_);
  }
  if (std::optional<std::string> mismatch =
          FindKindMismatch(flexbuffers::GetRoot(value.GetBuffer()))) {
    return *mismatch;
  }
  return "not valid for the configuration file layout: " + ParserMessage(parser_error);
}

}  // namespace firebase
