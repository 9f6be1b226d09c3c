// Heartbeat storage cases of the POSIX suite (heartbeat_storage_posix_test.cc) that Windows, or
// Wine, cannot set up: listed here so that the Windows run shows them as skipped, with why.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "base/testing/temp_folder.h"
#include "firebase_app/heartbeat/heartbeat_storage.h"
#include "firebase_app/testing/log_recorder.h"

namespace firebase {
namespace heartbeat {
namespace {

namespace fs = std::filesystem;

// A storage file that is a symbolic link stays one, as on POSIX: the record goes to the link's
// target, through a temporary file beside the target, and the rename replaces the target.
TEST(HeartbeatStorageWindowsTest, LinkIsWrittenThroughToItsTarget) {
  LogRecorder log;
  Logger logger(&SystemLogger::Get());
  tavrolin::TempFolder elsewhere;
  const std::string target = elsewhere.File("heartbeats");
  ASSERT_TRUE(tavrolin::WriteTextFile(target, ""));
  HeartbeatStorage storage(".linked", logger);
  const fs::path link = fs::u8path(storage.storage_path());
  fs::remove(link);
  std::error_code error;
  fs::create_symlink(fs::u8path(target), link, error);
  if (error) {
    ASSERT_TRUE(tavrolin::WriteTextFile(storage.storage_path(), ""));
    // Windows makes symbolic links for administrators or in developer mode; Wine 8 makes none.
    GTEST_SKIP() << "cannot make a symbolic link here: " << error.value();
  }
  const StoredHeartbeats record = {"2024-05-31", {{"a/1", {"2024-05-31"}}}};
  ASSERT_TRUE(storage.WriteStored(record));
  EXPECT_TRUE(fs::is_symlink(link));
  StoredHeartbeats read;
  ASSERT_TRUE(storage.ReadStored(&read));
  EXPECT_EQ(read, record);
  EXPECT_EQ(
      std::distance(fs::directory_iterator(fs::u8path(elsewhere.path())), fs::directory_iterator()),
      1);
  EXPECT_THAT(log.messages(), ::testing::IsEmpty());
  fs::remove(link);
}

TEST(HeartbeatStorageWindowsTest, ReadOnlyFolderWithAWritableFileIsWrittenInPlace) {
  // Windows folders refuse new files through their access control lists, which Wine does not
  // enforce; the Linux suites check the in-place write.
  GTEST_SKIP() << "needs a folder that refuses new files to this process (Linux permissions)";
}

TEST(HeartbeatStorageWindowsTest, OtherUsersFileIsNotWritten) {
  // The check opens the file for writing, so the system answers for its access control list;
  // Wine does not enforce such lists (the read-only attribute, which it does, is checked by
  // ReadOnlyFileIsNotWritten).
  GTEST_SKIP() << "needs a file whose access control list denies this process (Wine has none)";
}

TEST(HeartbeatStorageWindowsTest, FailedReadOfAnOpenedFileHasItsOwnMessage) {
  GTEST_SKIP() << "needs a file whose size overstates its content (a Linux system file)";
}

}  // namespace
}  // namespace heartbeat
}  // namespace firebase
