// A readable text form of encodable values, for the codec tool. Every value shows its kind, and
// the form reads back to the same value:
//
//   null  true  false
//   int32(-7)  int64(9000000000)  double(1.5)        numbers (doubles: shortest exact form,
//                                                     also nan, inf, -inf)
//   "text"                                            a string; \" \\ \n \r \t and \xHH escapes
//   uint8[1, 2]  int32[1]  int64[]  double[0.5]  float32[0.25]
//                                                     typed lists
//   [int32(1), "a"]                                   a list
//   {"key": int64(5), null: []}                       a map, written in key order
//
// Custom values print and read through the record forms the caller supplies (below), as
//
//   Options{api_key: "k", database_url: null}             a record: its name, then its fields
//
// A custom value no form takes prints as custom(<type name>) and cannot be read back. Whitespace
// between tokens is free. Pure functions; any thread.
#ifndef CODEC_TEXT_CODEC_TEXT_H_
#define CODEC_TEXT_CODEC_TEXT_H_

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client_wrapper/codec/encodable_value.h"

namespace codec_text {

// One kind of record carried in a custom value: a list of fields underneath.
struct RecordForm {
  struct Field {
    std::string name;
    // A field equal to its default is left out when printed, and takes it when the text leaves
    // it out. A field without one is always printed and must be given.
    std::optional<flutter::EncodableValue> default_value;
  };

  // The record's name in the text.
  std::string name;
  // In the order of the record's list.
  std::vector<Field> fields;
  // The record's list, or nothing when `value` holds another type.
  std::function<std::optional<flutter::EncodableList>(const flutter::CustomEncodableValue& value)>
      to_list;
  // The custom value for a list in field order. Throws a standard exception when an element is of
  // the wrong kind.
  std::function<flutter::EncodableValue(const flutter::EncodableList& list)> from_list;
};

using RecordForms = std::vector<RecordForm>;

std::string Format(const flutter::EncodableValue& value, const RecordForms& records = {});

// Reads one value that fills `text`. On failure returns false and sets `error` to a message
// naming the offset where reading stopped.
bool Parse(const std::string& text, flutter::EncodableValue* value, std::string* error,
           const RecordForms& records = {});

}  // namespace codec_text

#endif  // CODEC_TEXT_CODEC_TEXT_H_
