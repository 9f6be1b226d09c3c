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
// A custom value prints as custom(<type name>) and cannot be read back. Whitespace between tokens
// is free.
#ifndef TOOLS_CODEC_TEXT_H_
#define TOOLS_CODEC_TEXT_H_

#include <string>

#include "client_wrapper/encodable_value.h"

namespace codec_text {

std::string Format(const flutter::EncodableValue& value);

// Reads one value that fills `text`. On failure returns false and sets `error` to a message
// naming the offset where reading stopped.
bool Parse(const std::string& text, flutter::EncodableValue* value, std::string* error);

}  // namespace codec_text

#endif  // TOOLS_CODEC_TEXT_H_
