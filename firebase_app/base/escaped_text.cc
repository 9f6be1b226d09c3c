/*
 * Does the escaping in one pass over the bytes; the other two functions only shorten its input or
 * wrap its result.
 */
#include "firebase_app/base/escaped_text.h"

#include "firebase_app/base/log.h"

namespace firebase {

std::string EscapedText(std::string_view text) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, 0xC3 is negative and would pass the test for bytes below 0x20, so
    // UTF-8 would be escaped.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\':
      case '"':
        escaped += '\\';
        escaped += c;
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\r':
        escaped += "\\r";
        break;
      case '\t':
        escaped += "\\t";
        break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          escaped += "\\x";
          escaped += kHexDigits[byte >> 4];
          escaped += kHexDigits[byte & 0xf];
        } else {
          escaped += c;
        }
    }
  }
  return escaped;
}

std::string LoggedText(std::string_view text) {
  // substr clamps the count, so a text shorter than the limit is taken whole.
  return EscapedText(text.substr(0, kMaxLogMessageLength));
}

std::string QuotedText(std::string_view text) { return '"' + EscapedText(text) + '"'; }

}  // namespace firebase
