#include "tools/line_follower.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>

#include "base/testing/temp_folder.h"

namespace codec_text {
namespace {

// The temporary stream is closed at the end of the statement, so the text has left its buffer when
// this returns.
void Append(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::app) << text;
}

TEST(LineFollowerTest, FollowsAGrowingFilePastItsEnd) {
  const tavrolin::TempFolder folder;  // the suite may run in several build trees at once
  const std::string path = folder.File("line_follower_test.txt");
  Append(path, "first\nsec");
  LineFollower follower(path);
  ASSERT_TRUE(follower.ok());
  std::string line;
  ASSERT_TRUE(follower.Next(&line));
  EXPECT_EQ(line, "first");
  // The rest of the line comes once the follower has reached the end and waits for more.
  std::thread writer([&path] {
    std::this_thread::sleep_for(2 * LineFollower::kPollInterval);
    Append(path, "ond\nthird\n");
  });
  ASSERT_TRUE(follower.Next(&line));
  EXPECT_EQ(line, "second");
  ASSERT_TRUE(follower.Next(&line));
  EXPECT_EQ(line, "third");
  writer.join();
}

TEST(LineFollowerTest, MissingFileIsNotOk) {
  const tavrolin::TempFolder folder;
  EXPECT_FALSE(LineFollower(folder.File("missing/x")).ok());
}

}  // namespace
}  // namespace codec_text
