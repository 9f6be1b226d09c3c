#include "firebase_app/files/strict_utf8.h"

#include <cstdint>

namespace firebase {

const char kBadConversion[] = "bad conversion";

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

bool IsConvertibleUtf8(std::string_view text, std::string_view left_out) {
  size_t i = 0;
  // Takes the next byte not left out into *byte; false at the end of `text`.
  const auto next = [&](unsigned char* byte) {
    while (i < text.size() && left_out.find(text[i]) != std::string_view::npos) ++i;
    if (i == text.size()) return false;
    *byte = static_cast<unsigned char>(text[i++]);
    return true;
  };
  unsigned char lead;
  while (next(&lead)) {
    size_t length;
    uint32_t code_point;
    uint32_t smallest;
    if (lead < 0x80) {
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      code_point = lead & 0x1F;
      smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      code_point = lead & 0x0F;
      smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      code_point = lead & 0x07;
      smallest = 0x10000;
    } else {
      return false;
    }
    for (size_t k = 1; k < length; ++k) {
      unsigned char byte;
      if (!next(&byte) || !IsContinuation(byte)) return false;
      code_point = (code_point << 6) | (byte & 0x3F);
    }
    if (code_point < smallest || code_point > 0x10FFFF) return false;
    if (code_point >= 0xD800 && code_point <= 0xDFFF) return false;
  }
  return true;
}

}  // namespace firebase
