#include "firebase_app/file_io.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "firebase_app/temp_folder.h"

namespace firebase {
namespace {

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The stored file is replaced by a rename while a reader (a second instance of the program, a
// virus scanner) may hold it open: the replace succeeds, the reader keeps the content it opened,
// and every later reader gets the new content.
TEST(FileIoTest, ReplaceSucceedsWhileTheFileIsOpenForReading) {
  TempFolder folder;
  ASSERT_FALSE(folder.path().empty());
  const std::string stored = folder.File("stored");
  const std::string replacement = folder.File("stored.new");
  ASSERT_TRUE(WriteTextFile(stored, "old"));
  ASSERT_TRUE(WriteTextFile(replacement, "new"));

  FilePtr reader(OpenFileUtf8(stored, "rb"), &std::fclose);
  ASSERT_NE(reader, nullptr);
  EXPECT_TRUE(ReplaceFileUtf8(replacement, stored));

  char opened[4] = {};
  EXPECT_EQ(std::fread(opened, 1, 3, reader.get()), 3u);
  EXPECT_STREQ(opened, "old");
  EXPECT_EQ(ReadTextFile(stored), "new");
  FilePtr later_reader(OpenFileUtf8(stored, "rb"), &std::fclose);
  EXPECT_NE(later_reader, nullptr);
}

}  // namespace
}  // namespace firebase
