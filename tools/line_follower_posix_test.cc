// A FIFO ends the follow when its writer closes it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tools/line_follower.h"

namespace codec_text {
namespace {

TEST(LineFollowerPosixTest, ReadsAFifoUntilItsWriterCloses) {
  const std::string path = ::testing::TempDir() + "line_follower_posix_test.fifo";
  unlink(path.c_str());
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
  unlink(path.c_str());
}

}  // namespace
}  // namespace codec_text
