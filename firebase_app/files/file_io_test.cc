#include "firebase_app/files/file_io.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "base/testing/running_under_wine.h"
#include "base/testing/temp_folder.h"
#include "firebase_app/files/file_names.h"

namespace firebase {
namespace {

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// A stored file held open for reading by a second instance of the program or a virus scanner,
// through OpenFileUtf8: the writer must still be able to store new content.
class FileHeldOpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.path().empty());
    ASSERT_TRUE(tavrolin::WriteTextFile(stored_, "old"));
    reader_.reset(OpenFileUtf8(stored_, FileAccess::kRead));
    ASSERT_NE(reader_, nullptr);
  }

  // The reader keeps reading the content it opened.
  void ExpectReaderSeesOldContent() {
    char opened[4] = {};
    EXPECT_EQ(std::fread(opened, 1, 3, reader_.get()), 3u);
    EXPECT_STREQ(opened, "old");
  }

  tavrolin::TempFolder folder_;
  const std::string stored_ = folder_.File("stored");
  FilePtr reader_{nullptr, &std::fclose};
};

TEST_F(FileHeldOpenTest, ReplaceByRenameSucceeds) {
  if (tavrolin::RunningUnderWine()) {
    // Windows 10 1709 and later replace a file that is open with delete sharing when asked for
    // POSIX semantics (FILE_RENAME_FLAG_POSIX_SEMANTICS), which ReplaceFileUtf8 does first.
    // Wine 8 offers no POSIX-semantics rename and, like MoveFileExW on Windows, refuses to
    // rename over an open file.
    GTEST_SKIP() << "Wine cannot rename over an open file (no POSIX-semantics rename)";
  }
  const std::string replacement = folder_.File("stored.new");
  ASSERT_TRUE(tavrolin::WriteTextFile(replacement, "new"));
  EXPECT_TRUE(ReplaceFileUtf8(replacement, stored_));
  ExpectReaderSeesOldContent();
  EXPECT_EQ(tavrolin::ReadTextFile(stored_), "new");
}

TEST_F(FileHeldOpenTest, RewriteInPlaceSucceeds) {
  FilePtr writer(OpenFileUtf8(stored_, FileAccess::kUpdate), &std::fclose);
  ASSERT_NE(writer, nullptr);
  EXPECT_EQ(std::fwrite("new", 1, 3, writer.get()), 3u);
  writer.reset();
  EXPECT_EQ(tavrolin::ReadTextFile(stored_), "new");
}

TEST_F(FileHeldOpenTest, RemoveSucceeds) {
  RemoveFileUtf8(stored_);
  reader_.reset();  // Windows removes the name when the last handle closes
  FilePtr reopened(OpenFileUtf8(stored_, FileAccess::kRead), &std::fclose);
  EXPECT_EQ(reopened, nullptr);
}

// Only a regular file opens; what else is at the path says why not.
TEST(OpenFileTest, OpensOnlyRegularFiles) {
  tavrolin::TempFolder folder;
  ASSERT_TRUE(tavrolin::WriteTextFile(folder.File("file"), "x"));
  ASSERT_TRUE(std::filesystem::create_directory(std::filesystem::u8path(folder.File("folder"))));
  const struct {
    const char* name;
    FileAccess access;
    FileOpenFailure failure;
  } cases[] = {{"file", FileAccess::kRead, FileOpenFailure::kNone},
               {"file", FileAccess::kUpdate, FileOpenFailure::kNone},
               {"missing", FileAccess::kRead, FileOpenFailure::kNotFound},
               {"missing", FileAccess::kUpdate, FileOpenFailure::kNotFound},
               {"created", FileAccess::kReadCreating, FileOpenFailure::kNone},
               {"folder", FileAccess::kRead, FileOpenFailure::kNotRegularFile},
               {"folder", FileAccess::kReadCreating, FileOpenFailure::kNotRegularFile},
               {"folder", FileAccess::kUpdate, FileOpenFailure::kNotRegularFile}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(static_cast<int>(c.access)));
    FileOpenFailure failure = FileOpenFailure::kOther;
    FilePtr file(OpenFileUtf8(folder.File(c.name), c.access, &failure), &std::fclose);
    EXPECT_EQ(failure, c.failure);
    EXPECT_EQ(file != nullptr, c.failure == FileOpenFailure::kNone);
  }
  EXPECT_EQ(tavrolin::ReadTextFile(folder.File("created")), "");
}

// A name cut to fit is the longest start that ends at a character boundary and fits, in the
// platform's units (a character beyond the first plane counts two on Windows).
TEST(FileNamesTest, FitFileNameKeepsWholeCharacters) {
  const std::string names[] = {"heartbeats-abc", "k\xc3\xa9y\xe2\x82\xac",
                               "\xf0\x9f\x98\x80x\xf0\x9f\x98\x80"};
  for (const std::string& name : names) {
    for (size_t max_length = 0; max_length <= FileNameLength(name) + 1; ++max_length) {
      SCOPED_TRACE(name + " " + std::to_string(max_length));
      const std::string_view fitted = FitFileName(name, max_length);
      ASSERT_EQ(name.compare(0, fitted.size(), fitted), 0);
      EXPECT_LE(FileNameLength(fitted), max_length);
      if (fitted.size() == name.size()) continue;
      EXPECT_NE(static_cast<unsigned char>(name[fitted.size()]) & 0xC0, 0x80);
      size_t next = fitted.size() + 1;
      while (next < name.size() && (static_cast<unsigned char>(name[next]) & 0xC0) == 0x80) ++next;
      EXPECT_GT(FileNameLength(std::string_view(name).substr(0, next)), max_length);
    }
  }
  const std::string longest(kMaxFileNameLength, 'n');
  EXPECT_EQ(FileNameWithSuffix(longest, ".lock"),
            longest.substr(0, kMaxFileNameLength - 5) + ".lock");
  EXPECT_EQ(FileNameWithSuffix("short", ".lock"), "short.lock");
  EXPECT_EQ(FileNameLength(TemporaryFileNamePrefix(longest)) + kTemporaryFileNameUniquePart,
            kMaxFileNameLength);
}

}  // namespace
}  // namespace firebase
