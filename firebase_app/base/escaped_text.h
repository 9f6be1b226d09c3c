// Text made safe to quote inside a message: a name that holds a quote, a backslash, a line break
// or any other control byte (a NUL included) is shown whole and on one line, and reads back
// unambiguously. Plain functions; any thread.
#ifndef FIREBASE_APP_BASE_ESCAPED_TEXT_H_
#define FIREBASE_APP_BASE_ESCAPED_TEXT_H_

#include <string>
#include <string_view>

namespace firebase {

// `text` with `\` and `"` preceded by a backslash, the line break, carriage return and tab as
// `\n`, `\r` and `\t`, and every other byte below 0x20, and 0x7F, as `\xHH` (two lower-case hex
// digits). Every other byte, UTF-8 sequences included, stays as it is.
std::string EscapedText(std::string_view text);

// EscapedText of no more of `text` than a log message can show: its first kMaxLogMessageLength
// bytes, each of which gives at least one character. A message quoting it reads exactly as with
// the whole text escaped, without a copy as large as the text.
std::string LoggedText(std::string_view text);

// EscapedText(text) between double quotation marks.
std::string QuotedText(std::string_view text);

}  // namespace firebase

#endif  // FIREBASE_APP_BASE_ESCAPED_TEXT_H_
