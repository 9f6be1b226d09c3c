#include <cerrno>

#include "firebase_app/files/text_conversion.h"

namespace firebase {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes the sequence starting at text[*index] and advances *index past it. A malformed
// sequence yields U+FFFD and consumes its maximal valid prefix (at least one byte), as Unicode
// recommends and the Windows converter does.
char32_t DecodeUtf8(const std::string& text, size_t* index) {
  const auto byte_at = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte_at((*index)++);
  if (lead < 0x80) return lead;

  size_t trailing;
  char32_t code_point;
  // The allowed range of the first continuation byte excludes overlong forms, surrogates and
  // values above U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    trailing = 1;
    code_point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trailing = 2;
    code_point = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trailing = 3;
    code_point = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return kReplacementCharacter;
  }

  for (size_t i = 0; i < trailing; ++i) {
    if (*index >= text.size()) return kReplacementCharacter;
    const unsigned char byte = byte_at(*index);
    const bool valid = i == 0 ? byte >= low && byte <= high : IsContinuation(byte);
    if (!valid) return kReplacementCharacter;
    code_point = (code_point << 6) | (byte & 0x3F);
    ++*index;
  }
  return code_point;
}

// Appends `code_point` in UTF-8; surrogates and values outside Unicode become U+FFFD.
void EncodeUtf8(char32_t code_point, std::string* out) {
  if ((code_point >= 0xD800 && code_point <= 0xDFFF) || code_point > 0x10FFFF) {
    code_point = kReplacementCharacter;
  }
  if (code_point < 0x80) {
    out->push_back(static_cast<char>(code_point));
  } else if (code_point < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (code_point >> 6)));
    out->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else if (code_point < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (code_point >> 12)));
    out->push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (code_point >> 18)));
    out->push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  }
}

}  // namespace

// Decoding never fails here (malformed input becomes U+FFFD), so `error` is never written.
std::wstring Utf8ToNative(const std::string& text, std::string* /*error*/) {
  std::wstring native;
  native.reserve(text.size());
  for (size_t index = 0; index < text.size();) {
    native.push_back(static_cast<wchar_t>(DecodeUtf8(text, &index)));
  }
  return native;
}

std::string NativeToUtf8(const wchar_t* text, int32_t length, std::string* error) {
  if (length == 0) return std::string();
  if (length < 0 || text == nullptr) {
    if (error != nullptr) *error = "NativeToUtf8 failed with code " + std::to_string(EINVAL);
    return std::string();
  }
  std::string utf8;
  utf8.reserve(static_cast<size_t>(length));
  for (int32_t i = 0; i < length; ++i) EncodeUtf8(static_cast<char32_t>(text[i]), &utf8);
  return utf8;
}

}  // namespace firebase
