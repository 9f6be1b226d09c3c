#ifndef WIN32_UTF8_H_
#define WIN32_UTF8_H_

#include <string>

namespace win32 {

// Converts a wide string (UTF-32 on Linux) to UTF-8. Returns false, leaving *utf8 unspecified,
// when it holds a surrogate code point or a value beyond U+10FFFF, as UTF-16 conversion on
// Windows rejects a lone surrogate.
bool WideToUtf8(const std::wstring& wide, std::string* utf8);

// The same conversion with every invalid code point written as U+FFFD.
std::string WideToUtf8Replacing(const std::wstring& wide);

// Converts UTF-8 to a wide string. Returns false on malformed UTF-8 (including overlong forms
// and encoded surrogates).
bool Utf8ToWide(const std::string& utf8, std::wstring* wide);

// Converts UTF-8 to a wide string, turning each byte that is not part of a valid sequence into
// the lone surrogate U+DC80 + (byte - 0x80). Bytes below 0x80 are always valid, so every such
// byte has a surrogate of its own and nothing is lost.
std::wstring Utf8ToWideEscaping(const std::string& utf8);

// Whether `a` and `b` are the same text, ignoring the case of letters as Windows does for class,
// registry key and module names.
bool SameTextIgnoringCase(const std::wstring& a, const std::wstring& b);

}  // namespace win32

#endif  // WIN32_UTF8_H_
