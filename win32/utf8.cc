/*
 * Converts between UTF-8 and wide strings that hold one code point per character. Both directions
 * share one test for valid code points; the strict functions stop at the first bad input, while
 * the lenient ones substitute a character and carry on. Decoding moves through the text by the
 * length of each sequence, and a length of 0 marks a malformed one.
 */
#include "win32/utf8.h"

#include <cstdint>
#include <cwctype>

namespace win32 {
namespace {

constexpr uint32_t kReplacementCharacter = 0xFFFD;

bool IsScalarValue(uint32_t code_point) {
  return code_point <= 0x10FFFF && (code_point < 0xD800 || code_point > 0xDFFF);
}

// Appends a scalar value as UTF-8.
void AppendUtf8(uint32_t c, std::string* utf8) {
  if (c < 0x80) {
    utf8->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    utf8->push_back(static_cast<char>(0xC0 | (c >> 6)));
    utf8->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    // Each continuation byte carries six bits: U+4E2D splits into 4, 0x38 and 0x2D and is written
    // as E4 B8 AD.
    utf8->push_back(static_cast<char>(0xE0 | (c >> 12)));
    utf8->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    utf8->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    utf8->push_back(static_cast<char>(0xF0 | (c >> 18)));
    utf8->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    utf8->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    utf8->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Decodes the sequence at utf8[i]: its length, with the code point in *c; 0 when malformed.
int DecodeUtf8(const std::string& utf8, size_t i, uint32_t* c) {
  const uint8_t lead = static_cast<uint8_t>(utf8[i]);
  int length;
  // The smallest code point that needs this length. C0 AF decodes to 0x2F, below the two-byte
  // minimum of 0x80, and so is refused as overlong.
  uint32_t minimum;
  if (lead < 0x80) {
    length = 1, *c = lead, minimum = 0;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, *c = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, *c = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, *c = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  // `i` is inside the string, so the subtraction cannot wrap; a sequence cut off by the end is
  // malformed.
  if (utf8.size() - i < static_cast<size_t>(length)) return 0;
  for (int k = 1; k < length; ++k) {
    const uint8_t next = static_cast<uint8_t>(utf8[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    *c = (*c << 6) | (next & 0x3F);
  }
  return *c < minimum || !IsScalarValue(*c) ? 0 : length;
}

}  // namespace

bool WideToUtf8(const std::wstring& wide, std::string* utf8) {
  utf8->clear();
  for (wchar_t unit : wide) {
    const uint32_t c = static_cast<uint32_t>(unit);
    if (!IsScalarValue(c)) return false;
    AppendUtf8(c, utf8);
  }
  return true;
}

std::string WideToUtf8Replacing(const std::wstring& wide) {
  std::string utf8;
  for (wchar_t unit : wide) {
    const uint32_t c = static_cast<uint32_t>(unit);
    // One replacement is written per bad unit, so the rest of the text is kept.
    AppendUtf8(IsScalarValue(c) ? c : kReplacementCharacter, &utf8);
  }
  return utf8;
}

bool Utf8ToWide(const std::string& utf8, std::wstring* wide) {
  wide->clear();
  for (size_t i = 0; i < utf8.size();) {
    uint32_t c = 0;
    const int length = DecodeUtf8(utf8, i, &c);
    if (length == 0) return false;
    wide->push_back(static_cast<wchar_t>(c));
    i += length;
  }
  return true;
}

std::wstring Utf8ToWideEscaping(const std::string& utf8) {
  std::wstring wide;
  for (size_t i = 0; i < utf8.size();) {
    uint32_t c = 0;
    const int length = DecodeUtf8(utf8, i, &c);
    if (length == 0) {
      // 0xFF becomes U+DCFF. Only one byte is skipped, and decoding tries again at the next: a
      // cut-off E4 B8 gives U+DCE4 and U+DCB8.
      wide.push_back(static_cast<wchar_t>(0xDC00 | static_cast<uint8_t>(utf8[i])));
      ++i;
    } else {
      wide.push_back(static_cast<wchar_t>(c));
      i += length;
    }
  }
  return wide;
}

bool SameTextIgnoringCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  }
  return true;
}

}  // namespace win32
