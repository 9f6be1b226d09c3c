/*
 * Checks that the lines read do not depend on the block size. LinesOf puts the content in a
 * temporary file and collects what a reader returns, and the test repeats each case with several
 * block sizes.
 */
#include "tools/trace_inspector/block_line_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace trace_inspector {
namespace {

std::vector<std::string> LinesOf(const std::string& content, size_t block_size) {
  std::FILE* file = std::tmpfile();
  std::fwrite(content.data(), 1, content.size(), file);
  // Back to the start; a stream also needs repositioning between writing and reading.
  std::rewind(file);
  BlockLineReader reader(file, block_size);
  // Copies, because each view is valid only until the next call of Next.
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.Next(&line)) lines.emplace_back(line);
  // Next returns false on a read error too, so a short result could otherwise pass for the end.
  EXPECT_FALSE(reader.failed());
  std::fclose(file);
  return lines;
}

TEST(BlockLineReaderTest, SplitsLinesAcrossBlocks) {
  const std::string long_line(100, 'x');
  struct Case {
    const char* name;
    std::string content;
    std::vector<std::string> lines;
  };
  for (const Case& c : std::vector<Case>{
           {"empty", "", {}},
           {"no end of line at the end", "a\nbc", {"a", "bc"}},
           {"empty lines", "\n\na\n", {"", "", "a"}},
           {"lines longer than the block", long_line + "\n" + long_line, {long_line, long_line}},
           {"lines across blocks", "abcdef\nghijkl\nm\n", {"abcdef", "ghijkl", "m"}},
       }) {
    SCOPED_TRACE(c.name);
    // A block of 4 must grow to hold "abcdef", one of 7 ends exactly at its newline, and the
    // default takes each content whole.
    for (size_t block_size : {size_t{4}, size_t{7}, BlockLineReader::kBlockSize}) {
      EXPECT_EQ(LinesOf(c.content, block_size), c.lines) << "block " << block_size;
    }
  }
}

}  // namespace
}  // namespace trace_inspector
