#include "tools/line_follower.h"

#include <filesystem>
#include <system_error>
#include <thread>

namespace codec_text {

LineFollower::LineFollower(const std::string& path) {
  std::error_code error;
  ends_at_end_of_file_ = std::filesystem::is_fifo(path, error);
  // Binary: lines end in "\n" alone, on Windows too.
  file_ = std::fopen(path.c_str(), "rb");
}

LineFollower::~LineFollower() {
  if (file_ != nullptr) std::fclose(file_);
}

bool LineFollower::Next(std::string* line) {
  while (true) {
    // The stream's reads return what the file holds so far, so a line is taken as soon as it is
    // whole, not once a buffer is full.
    const int c = std::fgetc(file_);
    if (c == '\n') {
      line->swap(partial_);
      partial_.clear();
      return true;
    }
    if (c != EOF) {
      partial_.push_back(static_cast<char>(c));
      continue;
    }
    if (ends_at_end_of_file_ || std::ferror(file_)) {
      if (partial_.empty()) return false;
      line->swap(partial_);
      partial_.clear();
      return true;
    }
    // Repositioning at the current offset clears the end-of-file state and drops the stream's
    // buffer, so the next read asks the file again (clearerr alone does not make Windows' C
    // runtime read past an end it has seen).
    std::fseek(file_, 0, SEEK_CUR);
    std::this_thread::sleep_for(kPollInterval);
  }
}

}  // namespace codec_text
