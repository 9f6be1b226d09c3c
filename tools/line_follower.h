// LineFollower: reads the lines of a file while it is being written, each as soon as it is whole.
// A FIFO is read until its writer closes it. Any other file is followed past its end: when no
// more is there, the follower waits for more (polling every kPollInterval), until the process is
// interrupted. Not thread-safe; one owner.
#ifndef TOOLS_LINE_FOLLOWER_H_
#define TOOLS_LINE_FOLLOWER_H_

#include <chrono>
#include <cstdio>
#include <string>

namespace codec_text {

class LineFollower {
 public:
  static constexpr std::chrono::milliseconds kPollInterval{100};

  // Opens `path`; a FIFO's opening waits for its writer.
  explicit LineFollower(const std::string& path);
  ~LineFollower();
  LineFollower(const LineFollower&) = delete;
  LineFollower& operator=(const LineFollower&) = delete;

  // Whether the file could be opened.
  bool ok() const { return file_ != nullptr; }

  // The next line, without its end of line; false at the end of a FIFO (after any last line that
  // has no end of line).
  bool Next(std::string* line);

 private:
  std::FILE* file_;
  bool ends_at_end_of_file_;
  std::string partial_;  // Bytes of a line not yet whole.
};

}  // namespace codec_text

#endif  // TOOLS_LINE_FOLLOWER_H_
