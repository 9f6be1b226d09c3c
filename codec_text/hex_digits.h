// Reading hex digits, shared by the text readers in tools/ (string escapes, hex byte strings of
// trace lines and command lines) so that each grammar keeps its own escapes but reads digits one
// way. Pure functions; any thread. Failure is a false return.
#ifndef CODEC_TEXT_HEX_DIGITS_H_
#define CODEC_TEXT_HEX_DIGITS_H_

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace codec_text {

// The value of the first `count` characters of `text` read as hex digits (either case, no sign
// or prefix); false when `text` is shorter or one of them is not a hex digit.
inline bool ReadHexDigits(std::string_view text, size_t count, unsigned* value) {
  if (text.size() < count) return false;
  const char* last = text.data() + count;
  const std::from_chars_result result = std::from_chars(text.data(), last, *value, 16);
  return result.ec == std::errc() && result.ptr == last;
}

// Bytes from hex digits with nothing between the pairs; false on anything else.
bool BytesFromHex(const std::string& hex, std::vector<uint8_t>* bytes);

}  // namespace codec_text

#endif  // CODEC_TEXT_HEX_DIGITS_H_
