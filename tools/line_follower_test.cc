/*
 * Follows a regular file that a second thread extends, and checks that a half-written line is held
 * back until its newline arrives. A path that cannot be opened is tested apart.
 */
#include "tools/line_follower.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace codec_text {
namespace {

// The temporary stream is closed at the end of the statement, so the text has left its buffer when
// this returns.
void Append(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::app) << text;
}

TEST(LineFollowerTest, FollowsAGrowingFilePastItsEnd) {
  const std::string path = ::testing::TempDir() + "line_follower_test.txt";
  // Append never truncates, so a file left by an earlier run would add its lines.
  std::filesystem::remove(path);
  Append(path, "first\nsec");
  LineFollower follower(path);
  ASSERT_TRUE(follower.ok());
  std::string line;
  ASSERT_TRUE(follower.Next(&line));
  EXPECT_EQ(line, "first");
  // The rest of the line comes once the follower has reached the end and waits for more.
  std::thread writer([&path] {
    // Two polling intervals, 200 ms, give the follower time to take "sec" and meet the end.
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
  EXPECT_FALSE(LineFollower(::testing::TempDir() + "line_follower_test_missing/x").ok());
}

}  // namespace
}  // namespace codec_text
