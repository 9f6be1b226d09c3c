// Conversion between UTF-8, the text type of the app core, and the native wide form taken by the
// platform's file interfaces: UTF-16 on Windows, UTF-32 in wchar_t elsewhere.
//
// Malformed input is converted, not rejected: each malformed sequence becomes U+FFFD, as the
// Windows converter does. On failure both functions return an empty result and, if `error` is not
// null, overwrite *error with one message; on success *error is untouched. Nothing is logged.
// Thread-safety: any thread may call.

#ifndef FIREBASE_APP_FILES_TEXT_CONVERSION_H_
#define FIREBASE_APP_FILES_TEXT_CONVERSION_H_

#include <cstdint>
#include <string>

namespace firebase {

// An empty `text` gives an empty result and no error.
std::wstring Utf8ToNative(const std::string& text, std::string* error = nullptr);

// Converts `length` code units at `text`. A length of 0 gives an empty result and no error; a
// negative length (or a null `text` with a positive length) is an error.
std::string NativeToUtf8(const wchar_t* text, int32_t length, std::string* error = nullptr);

}  // namespace firebase

#endif  // FIREBASE_APP_FILES_TEXT_CONVERSION_H_
