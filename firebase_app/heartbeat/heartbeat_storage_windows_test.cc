// Heartbeat storage cases of the POSIX suite (heartbeat_storage_posix_test.cc) that Windows, or
// Wine, cannot set up: listed here so that the Windows run shows them as skipped, with why.
#include <gtest/gtest.h>

namespace firebase {
namespace heartbeat {
namespace {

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
