/*
 * Turns pairs of hex digits into bytes, refusing an odd length before the output is touched; a bad
 * pair further on leaves the bytes read before it in the output.
 */
#include "codec_text/hex_digits.h"

namespace codec_text {

bool BytesFromHex(const std::string& hex, std::vector<uint8_t>* bytes) {
  if (hex.size() % 2 != 0) return false;
  bytes->clear();
  bytes->reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    unsigned byte = 0;
    if (!ReadHexDigits(std::string_view(hex).substr(i), 2, &byte)) return false;
    bytes->push_back(static_cast<uint8_t>(byte));
  }
  return true;
}

}  // namespace codec_text
