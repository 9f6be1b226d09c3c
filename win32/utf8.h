#ifndef WIN32_UTF8_H_
#define WIN32_UTF8_H_

#include <string>

namespace win32 {

// Converts a wide string (UTF-32 on Linux) to UTF-8. Returns false, leaving *utf8 unspecified,
// when it holds a surrogate code point or a value beyond U+10FFFF, as UTF-16 conversion on
// Windows rejects a lone surrogate.
bool WideToUtf8(const std::wstring& wide, std::string* utf8);

// Converts UTF-8 to a wide string. Returns false on malformed UTF-8 (including overlong forms
// and encoded surrogates).
bool Utf8ToWide(const std::string& utf8, std::wstring* wide);

}  // namespace win32

#endif  // WIN32_UTF8_H_
