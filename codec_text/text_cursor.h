// TextCursor: a reading position in a text, for the hand-written parsers of the text forms
// (codec_text_parse.cc, channel_trace_reader.cc). It keeps the first failure and reports it with
// the offset where reading stopped, so every parser words its errors the same way. One cursor per
// parse; the text is borrowed and must outlive it.
#ifndef CODEC_TEXT_TEXT_CURSOR_H_
#define CODEC_TEXT_TEXT_CURSOR_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace codec_text {

class TextCursor {
 public:
  explicit TextCursor(const std::string& text) : text_(text) {}

  size_t position() const { return position_; }
  // Moves back (or on) to `position`, so that a failure names where its token started.
  void MoveTo(size_t position) { position_ = position; }
  void Advance(size_t count = 1) { position_ += count; }

  // The character at the position; '\0' at or past the end.
  char Peek() const { return position_ < text_.size() ? text_[position_] : '\0'; }
  // The text from the position on; empty at or past the end.
  std::string_view Rest() const;
  bool AtEnd() const { return position_ >= text_.size(); }
  // The text from `start` up to the position.
  std::string Since(size_t start) const { return text_.substr(start, position_ - start); }

  void SkipSpace();
  // Skips space, then takes `c`; fails with "expected 'c'" when another character comes.
  bool Expect(char c);

  // Reads a string in double quotes (space before the opening quote is skipped) into `out`. The
  // escapes \" \\ \n \r \t are read here; for any other, `escape` is called with the position
  // just after the backslash, and appends what the escape stands for or fails. Fails with
  // "unterminated string" when the text ends first.
  bool ReadString(std::string* out, const std::function<bool(std::string* out)>& escape);

  // Records `message` unless a failure is already recorded; returns false.
  bool Fail(const std::string& message);
  // "at offset <position>: <first failure>".
  std::string ErrorText() const;

 private:
  const std::string& text_;
  size_t position_ = 0;
  std::string error_;
};

}  // namespace codec_text

#endif  // CODEC_TEXT_TEXT_CURSOR_H_
