// Strict UTF-8 checking for text that becomes a file path.
//
// The file interfaces of the home platform take UTF-16; a path that is not well-formed UTF-8 has
// no UTF-16 form and is refused before any file is touched, with the same error text on every
// platform. Pure functions; any thread may call.
#ifndef FIREBASE_APP_FILES_STRICT_UTF8_H_
#define FIREBASE_APP_FILES_STRICT_UTF8_H_

#include <initializer_list>
#include <string_view>

namespace firebase {

// The error text of a refused conversion.
extern const char kBadConversion[];

// True when `text` is well-formed UTF-8 with a UTF-16 form: no stray or truncated sequence, no
// overlong form, no surrogate code point and nothing above U+10FFFF. Bytes of `text` found in
// `left_out` are passed over as if they were not there, so a text that would be built by leaving
// them out can be checked without building it.
bool IsConvertibleUtf8(std::string_view text, std::string_view left_out = {});

// As above for the text made of `pieces` one after the other, checked without joining them: a
// sequence may begin in one piece and end in the next.
bool IsConvertibleUtf8(std::initializer_list<std::string_view> pieces, std::string_view left_out);

}  // namespace firebase

#endif  // FIREBASE_APP_FILES_STRICT_UTF8_H_
