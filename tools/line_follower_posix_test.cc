// A FIFO ends the follow when its writer closes it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "base/testing/temp_folder.h"
#include "tools/line_follower.h"

namespace codec_text {
namespace {

TEST(LineFollowerPosixTest, ReadsAFifoUntilItsWriterCloses) {
  const tavrolin::TempFolder folder;  // the suite may run in several build trees at once
  const std::string path = folder.File("line_follower_posix_test.fifo");
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  // Lines split across writes, and a last one without an end of line.
  std::thread writer([&path] {
    std::FILE* fifo = std::fopen(path.c_str(), "wb");
    for (const char* piece : {"one\ntw", "o\n", "three"}) {
      std::fputs(piece, fifo);
      std::fflush(fifo);
    }
    std::fclose(fifo);
  });
  LineFollower follower(path);
  ASSERT_TRUE(follower.ok());
  std::vector<std::string> lines;
  for (std::string line; follower.Next(&line);) lines.push_back(line);
  writer.join();
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));
}

}  // namespace
}  // namespace codec_text
