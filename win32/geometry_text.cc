/*
 * Parses a geometry text in one pass from left to right: ParseGeometry moves a single cursor,
 * ReadNumber takes it past each run of digits, and the first mismatch gives none.
 */
#include "win32/geometry_text.h"

namespace win32 {
namespace {

constexpr int32_t kLargest = 65535;

// Reads the number at `*text`, moving past it.
std::optional<int32_t> ReadNumber(const char** text) {
  int32_t number = 0;
  const char* start = *text;
  for (; **text >= '0' && **text <= '9'; ++*text) {
    number = number * 10 + (**text - '0');
    // Checked after each digit, so the next step reaches at most 65535 * 10 + 9 = 655359 and
    // cannot overflow int32_t.
    if (number > kLargest) return std::nullopt;
  }
  // No digit was read, as in "x728"; without this it would pass as 0.
  if (*text == start) return std::nullopt;
  return number;
}

}  // namespace

std::optional<Geometry> ParseGeometry(const std::string& text) {
  const char* at = text.c_str();
  Geometry geometry;
  const std::optional<int32_t> width = ReadNumber(&at);
  if (!width || *at++ != 'x') return std::nullopt;
  const std::optional<int32_t> height = ReadNumber(&at);
  if (!height || *width == 0 || *height == 0) return std::nullopt;
  geometry.width = *width;
  geometry.height = *height;
  if (*at == '+') {
    ++at;
    const std::optional<int32_t> left = ReadNumber(&at);
    if (!left || *at++ != '+') return std::nullopt;
    const std::optional<int32_t> top = ReadNumber(&at);
    if (!top) return std::nullopt;
    geometry.left = *left;
    geometry.top = *top;
  }
  // The whole text, and no NUL inside it.
  if (at != text.c_str() + text.size()) return std::nullopt;
  return geometry;
}

}  // namespace win32
