/*
 * Implements the moves shared by the parsers: skipping space, taking an expected character and
 * reading quoted strings. Failures return false up through the callers while the cursor keeps the
 * first message.
 */
#include "codec_text/text_cursor.h"

#include <cctype>

namespace codec_text {
namespace {

// The character the escape \<escape> stands for in both text forms, or '\0' for any other.
char CommonEscape(char escape) {
  switch (escape) {
    case '"':
    case '\\':
      return escape;
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    default:
      return '\0';
  }
}

}  // namespace

std::string_view TextCursor::Rest() const {
  // The position may lie beyond the text after Advance or MoveTo, and substr would throw there.
  return AtEnd() ? std::string_view() : std::string_view(text_).substr(position_);
}

void TextCursor::SkipSpace() {
  while (std::isspace(static_cast<unsigned char>(Peek()))) ++position_;
}

bool TextCursor::Expect(char c) {
  SkipSpace();
  // The position stays on the unexpected character, after the skipped space, so the error points
  // at it.
  if (Peek() != c) return Fail(std::string("expected '") + c + "'");
  ++position_;
  return true;
}

bool TextCursor::ReadString(std::string* out, const std::function<bool(std::string* out)>& escape) {
  if (!Expect('"')) return false;
  while (position_ < text_.size()) {
    const char c = text_[position_++];
    if (c == '"') return true;
    if (c != '\\') {
      out->push_back(c);
      continue;
    }
    // A backslash that ends the text gives '\0' here, so `escape` is called at the end of the text
    // and has to cope with that.
    const char common = CommonEscape(Peek());
    if (common != '\0') {
      out->push_back(common);
      ++position_;
    } else if (!escape(out)) {
      return false;
    }
  }
  return Fail("unterminated string");
}

bool TextCursor::Fail(const std::string& message) {
  // Later failures, reported by callers as they unwind, do not hide the first cause.
  if (error_.empty()) error_ = message;
  return false;
}

std::string TextCursor::ErrorText() const {
  return "at offset " + std::to_string(position_) + ": " + error_;
}

}  // namespace codec_text
