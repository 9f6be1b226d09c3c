#include "firebase_app/files/strict_utf8.h"

#include <array>

#include "base/utf8.h"

namespace firebase {

const char kBadConversion[] = "bad conversion";

bool IsConvertibleUtf8(std::string_view text, std::string_view left_out) {
  return IsConvertibleUtf8({text}, left_out);
}

bool IsConvertibleUtf8(std::initializer_list<std::string_view> pieces, std::string_view left_out) {
  // Looked up per byte in a table: the text may be as large as a message.
  std::array<bool, 256> passed_over{};
  for (const char byte : left_out) passed_over[static_cast<unsigned char>(byte)] = true;
  tavrolin::Utf8Decoder decoder;
  bool in_sequence = false;
  for (const std::string_view piece : pieces) {
    for (const char c : piece) {
      const auto byte = static_cast<unsigned char>(c);
      if (passed_over[byte]) continue;
      // Between sequences an ASCII byte is a character of its own: the decoder need not see it.
      if (!in_sequence && byte < 0x80) continue;
      const tavrolin::Utf8Decoder::Step step = decoder.Feed(byte);
      if (step == tavrolin::Utf8Decoder::Step::kMalformed ||
          step == tavrolin::Utf8Decoder::Step::kMalformedBefore) {
        return false;
      }
      in_sequence = step == tavrolin::Utf8Decoder::Step::kIncomplete;
    }
  }
  return !decoder.Finish();
}

}  // namespace firebase
