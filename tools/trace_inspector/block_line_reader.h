// BlockLineReader: the lines of a file read in large blocks, handed out as views into its buffer
// with no copy and no allocation per line; a line longer than the buffer grows it. For reading a
// whole trace fast (statistics); a FIFO is read until its writer ends. Not thread-safe; one owner.
#ifndef TOOLS_TRACE_INSPECTOR_BLOCK_LINE_READER_H_
#define TOOLS_TRACE_INSPECTOR_BLOCK_LINE_READER_H_

#include <cstddef>
#include <cstdio>
#include <string_view>
#include <vector>

namespace trace_inspector {

class BlockLineReader {
 public:
  static constexpr size_t kBlockSize = size_t{1} << 20;

  // Reads `file`, which stays the caller's.
  explicit BlockLineReader(std::FILE* file, size_t block_size = kBlockSize);

  // The next line without its end of line, valid until the next call; false at the end of the
  // file (after a last line that has no end of line) or on a read error.
  bool Next(std::string_view* line);

  // Whether reading stopped on an error rather than at the end.
  bool failed() const { return failed_; }

 private:
  // Reads more after the unread bytes, moved to the front; false when nothing more came.
  bool Refill();

  std::FILE* const file_;
  std::vector<char> buffer_;
  size_t begin_ = 0;  // First unread byte.
  size_t end_ = 0;    // End of the bytes read.
  bool at_end_ = false;
  bool failed_ = false;
};

}  // namespace trace_inspector

#endif  // TOOLS_TRACE_INSPECTOR_BLOCK_LINE_READER_H_
