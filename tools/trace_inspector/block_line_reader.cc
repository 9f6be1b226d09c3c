/*
 * Cuts a file into lines inside one buffer whose unread bytes lie between begin_ and end_. Next
 * searches them for a newline and calls Refill when there is none. Refill moves them to the front
 * and reads after them, which is why an earlier view is no longer valid.
 */
#include "tools/trace_inspector/block_line_reader.h"

#include <cstring>

namespace trace_inspector {

BlockLineReader::BlockLineReader(std::FILE* file, size_t block_size)
    : file_(file), buffer_(block_size) {}

bool BlockLineReader::Next(std::string_view* line) {
  size_t searched = begin_;
  while (true) {
    const void* newline = std::memchr(buffer_.data() + searched, '\n', end_ - searched);
    if (newline != nullptr) {
      const size_t at = static_cast<size_t>(static_cast<const char*>(newline) - buffer_.data());
      *line = std::string_view(buffer_.data() + begin_, at - begin_);
      begin_ = at + 1;
      return true;
    }
    const size_t unread = end_ - begin_;
    if (!Refill()) {
      // Left over here is a last line without a newline; an empty rest is no line.
      if (unread == 0) return false;
      *line = std::string_view(buffer_.data() + begin_, unread);
      begin_ = end_;
      return true;
    }
    searched = unread;  // Refill moved the unread bytes, already searched, to the front.
  }
}

bool BlockLineReader::Refill() {
  if (at_end_) return false;
  const size_t unread = end_ - begin_;
  std::memmove(buffer_.data(), buffer_.data() + begin_, unread);
  begin_ = 0;
  end_ = unread;
  // A full buffer without a newline must grow, or fread would be asked for 0 bytes and look like
  // the end. With 4 bytes, "abcdef" fills it with "abcd", and it doubles to 8.
  if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
  const size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
  end_ += got;
  if (got == 0) {
    at_end_ = true;
    // fread gives 0 both at the end and on an error; only ferror tells them apart.
    failed_ = std::ferror(file_) != 0;
    return false;
  }
  return true;
}

}  // namespace trace_inspector
