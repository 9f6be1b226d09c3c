// Heartbeat storage cases that need POSIX file kinds and rules: FIFOs, symbolic links, folder
// permissions, file size limits and a Linux system file that holds fewer bytes than its size.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/testing/child_process.h"
#include "base/testing/data_home.h"
#include "base/testing/temp_folder.h"
#include "base/testing/without_capabilities.h"
#include "firebase_app/files/file_io.h"
#include "firebase_app/heartbeat/concurrent_updates_test_helper.h"
#include "firebase_app/heartbeat/heartbeat_storage.h"
#include "firebase_app/testing/log_recorder.h"

namespace firebase {
namespace heartbeat {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const StoredHeartbeats kOldRecord = {"2024-05-30", {{"a/1", {"2024-05-30"}}}};
const StoredHeartbeats kNewRecord = {
    "2024-05-31", {{"a/1", {"2024-05-30", "2024-05-31"}}, {"b/2 c/3", {"2024-05-31"}}}};

// Limits the size of every file this process writes to `bytes` while alive; writes past it fail
// with an error instead of raising SIGXFSZ.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : handler_(signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limited = saved_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, handler_);
  }

 private:
  sighandler_t handler_;
  rlimit saved_;
};

// While alive, `folder` is read-only and binds this thread by its permissions (capabilities
// lowered), so that no new file can be made in it; its mode is restored after.
class NewFilesRefused {
 public:
  explicit NewFilesRefused(const std::string& folder) : folder_(folder) {
    EXPECT_EQ(chmod(folder_.c_str(), 0555), 0) << folder_;
  }
  ~NewFilesRefused() { chmod(folder_.c_str(), 0755); }

  // False where the folder stays writable to this process all the same.
  bool refuses_new_files() const {
    if (!tavrolin::WriteTextFile(folder_ + "/probe", "")) return true;
    fs::remove(folder_ + "/probe");
    return false;
  }

 private:
  const std::string folder_;
  tavrolin::WithoutCapabilities bound_by_permissions_;
};

class HeartbeatStoragePosixTest : public ::testing::Test {
 protected:
  std::string StorageFolder() const {
    return tavrolin::DataHomeForTesting() + "/firebase-heartbeat";
  }

  // Puts a symbolic link to `target` where the storage file of `storage` was.
  static void ReplaceWithLink(const HeartbeatStorage& storage, const std::string& target) {
    fs::remove(storage.storage_path());
    fs::create_symlink(target, storage.storage_path());
  }

  LogRecorder log_;
  Logger logger_{&SystemLogger::Get()};
};

// A FIFO at the path would block an open for good (app creation, then the worker): every
// operation refuses it at once, with one line each, and the FIFO stays.
TEST_F(HeartbeatStoragePosixTest, FifoAtThePathIsRefusedWithoutWaiting) {
  const std::string path = StorageFolder() + "/heartbeats-fifo";
  fs::create_directories(StorageFolder());
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  tavrolin::ChildProcess run([&] {
    HeartbeatStorage storage(".fifo", logger_);
    StoredHeartbeats read;
    const bool refused =
        !storage.ReadStored(&read) && !storage.Update([](StoredHeartbeats*) { return true; });
    const std::string line = "'" + path + "' is not a regular file: no heartbeat is stored.";
    return refused && log_.messages(kLogLevelError) == std::vector<std::string>{line, line, line}
               ? 0
               : 1;
  });
  EXPECT_EQ(run.Wait(std::chrono::seconds(30)), 0);
  EXPECT_TRUE(fs::is_fifo(path));
  fs::remove(path);
}

// A storage file that is a symbolic link stays one: the record goes to the link's target, through
// a temporary file beside the target.
TEST_F(HeartbeatStoragePosixTest, LinkIsWrittenThroughToItsTarget) {
  tavrolin::TempFolder elsewhere;
  const std::string target = elsewhere.File("heartbeats");
  ASSERT_TRUE(tavrolin::WriteTextFile(target, ""));
  HeartbeatStorage storage(".linked", logger_);
  ReplaceWithLink(storage, target);
  ASSERT_TRUE(storage.WriteStored(kNewRecord));
  EXPECT_TRUE(fs::is_symlink(storage.storage_path()));
  EXPECT_EQ(fs::read_symlink(storage.storage_path()), target);
  StoredHeartbeats read;
  ASSERT_TRUE(storage.ReadStored(&read));
  EXPECT_EQ(read, kNewRecord);
  EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere.path()), fs::directory_iterator()), 1);
  EXPECT_THAT(log_.messages(), IsEmpty());
  fs::remove(storage.storage_path());
}

// The temporary file is made in the folder of the link's target, which may be another program's:
// that program's files stay there, however old, even where their names look temporary.
TEST_F(HeartbeatStoragePosixTest, LinkTargetsFolderKeepsItsOtherFiles) {
  tavrolin::TempFolder elsewhere;
  const std::string target = elsewhere.File("heartbeats");
  const std::string foreign = elsewhere.File(".tmp-abcdef");
  ASSERT_TRUE(tavrolin::WriteTextFile(target, ""));
  ASSERT_TRUE(tavrolin::WriteTextFile(foreign, "another program's"));
  fs::last_write_time(foreign, fs::file_time_type::clock::now() - std::chrono::hours(48));
  HeartbeatStorage storage(".linked-elsewhere", logger_);
  ReplaceWithLink(storage, target);
  ASSERT_TRUE(storage.WriteStored(kNewRecord));
  EXPECT_EQ(tavrolin::ReadTextFile(foreign), "another program's");
  fs::remove(storage.storage_path());
}

// Where no temporary file can be made beside a writable storage file, the file is written in
// place.
TEST_F(HeartbeatStoragePosixTest, ReadOnlyFolderWithAWritableFileIsWrittenInPlace) {
  tavrolin::TempFolder folder;
  tavrolin::ScopedDataHome home(folder.path());
  HeartbeatStorage storage(".read-only", logger_);
  {
    NewFilesRefused refused(StorageFolder());
    if (!refused.refuses_new_files()) GTEST_SKIP() << "the folder stays writable to this process";
    EXPECT_TRUE(storage.WriteStored(kNewRecord));
    StoredHeartbeats read;
    EXPECT_TRUE(storage.ReadStored(&read));
    EXPECT_EQ(read, kNewRecord);
  }
  EXPECT_THAT(log_.messages(), IsEmpty());
}

// Where the folder refuses new files, the file is rewritten in place. A write that fails there
// (a file size limit; a full disk fails alike) keeps the previous record readable, whether it
// failed at the first byte or after overwriting the old bytes.
TEST_F(HeartbeatStoragePosixTest, FailedInPlaceWriteKeepsThePreviousRecord) {
  for (const bool after_old_bytes : {false, true}) {
    SCOPED_TRACE(after_old_bytes ? "fails after the old length" : "fails at the first byte");
    log_.Clear();
    tavrolin::TempFolder folder;
    tavrolin::ScopedDataHome home(folder.path());
    HeartbeatStorage storage(".in-place", logger_);
    ASSERT_TRUE(storage.WriteStored(kOldRecord));
    const auto old_size = fs::file_size(storage.storage_path());
    {
      NewFilesRefused refused(StorageFolder());
      if (!refused.refuses_new_files()) GTEST_SKIP() << "the folder stays writable to this process";
      FileSizeLimit limit(after_old_bytes ? old_size : 0);
      EXPECT_FALSE(storage.WriteStored(kNewRecord));
    }
    EXPECT_THAT(log_.messages(kLogLevelError),
                ElementsAre("Unable to write '" + storage.storage_path() + "'."));
    StoredHeartbeats read;
    ASSERT_TRUE(storage.ReadStored(&read));
    EXPECT_EQ(read, kOldRecord);
  }
}

// Another user's file (mode 0644) in a folder this process may write: the rename would replace
// it, but the system says this process may not write the file, so it keeps its content.
TEST_F(HeartbeatStoragePosixTest, OtherUsersFileIsNotWritten) {
  constexpr uid_t kNobody = 65534;
  tavrolin::TempFolder folder;
  tavrolin::ScopedDataHome home(folder.path());
  HeartbeatStorage storage(".other-user", logger_);
  ASSERT_TRUE(storage.WriteStored(kOldRecord));
  if (chown(storage.storage_path().c_str(), kNobody, kNobody) != 0) {
    GTEST_SKIP() << "needs to run as root to give a file to another user";
  }
  ASSERT_EQ(chmod(storage.storage_path().c_str(), 0644), 0);
  const std::string stored = tavrolin::ReadTextFile(storage.storage_path());
  {
    tavrolin::WithoutCapabilities bound_by_permissions;
    EXPECT_FALSE(storage.WriteStored(kNewRecord));
  }
  EXPECT_THAT(
      log_.messages(kLogLevelError),
      ElementsAre("'" + storage.storage_path() + "' is read-only: no heartbeat is stored."));
  EXPECT_EQ(tavrolin::ReadTextFile(storage.storage_path()), stored);
  struct stat status;
  ASSERT_EQ(stat(storage.storage_path().c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, kNobody);
}

// A damaged linked file is kept beside the link's target, and the link keeps naming a file,
// which the next write fills.
TEST_F(HeartbeatStoragePosixTest, DamagedLinkedFileIsKeptBesideItsTarget) {
  tavrolin::TempFolder elsewhere;
  const std::string target = elsewhere.File("heartbeats");
  ASSERT_TRUE(tavrolin::WriteTextFile(target, "damaged"));
  HeartbeatStorage storage(".linked-damaged", logger_);
  ReplaceWithLink(storage, target);
  StoredHeartbeats read = kOldRecord;
  ASSERT_TRUE(storage.ReadStored(&read));
  EXPECT_EQ(read, StoredHeartbeats());
  EXPECT_EQ(tavrolin::ReadTextFile(target + ".damaged"), "damaged");
  ASSERT_TRUE(storage.WriteStored(kNewRecord));
  EXPECT_TRUE(fs::is_symlink(storage.storage_path()));
  ASSERT_TRUE(storage.ReadStored(&read));
  EXPECT_EQ(read, kNewRecord);
  fs::remove(storage.storage_path());
}

// Where an unreadable file cannot be moved aside (a read-only folder), it stays as it is and
// nothing is recorded over it.
TEST_F(HeartbeatStoragePosixTest, DamagedFileThatCannotBeMovedStays) {
  tavrolin::TempFolder folder;
  tavrolin::ScopedDataHome home(folder.path());
  HeartbeatStorage storage(".damaged-read-only", logger_);
  ASSERT_TRUE(tavrolin::WriteTextFile(storage.storage_path(), "damaged"));
  NewFilesRefused refused(StorageFolder());
  if (!refused.refuses_new_files()) GTEST_SKIP() << "the folder stays writable to this process";
  StoredHeartbeats read = kOldRecord;
  EXPECT_FALSE(storage.ReadStored(&read));
  EXPECT_EQ(read, kOldRecord);
  EXPECT_FALSE(storage.Update([](StoredHeartbeats*) { return true; }));
  const std::string line = "'" + storage.storage_path() +
                           "' is damaged and cannot be moved aside: no heartbeat is stored.";
  EXPECT_THAT(log_.messages(kLogLevelError), ElementsAre(line, line));
  EXPECT_EQ(tavrolin::ReadTextFile(storage.storage_path()), "damaged");
}

// Concurrent writers keep each other's days whatever sits at the lock path (a FIFO, a file this
// process may only read or not open at all, a link to a device or to nothing) and in a
// read-only folder, where the file is written in place and no lock file can be made. An unusable
// lock file is reported once per writer and the storage folder locked instead; a dangling link's
// target is never made. The writers are bound by permissions (capabilities lowered).
TEST_F(HeartbeatStoragePosixTest, UnusableLockPathStillKeepsEveryDay) {
  constexpr uid_t kNobody = 65534;
  tavrolin::TempFolder elsewhere;
  const std::string dangling_target = elsewhere.File("made-by-mistake");
  const auto owned_by_nobody = [](mode_t mode) {
    return [mode](const std::string& lock) {
      return tavrolin::WriteTextFile(lock, "") && chown(lock.c_str(), kNobody, kNobody) == 0 &&
             chmod(lock.c_str(), mode) == 0;
    };
  };
  const struct {
    const char* name;
    std::function<bool(const std::string& lock)> make;
    bool read_only_folder;
  } cases[] = {
      {"FIFO", [](const std::string& lock) { return mkfifo(lock.c_str(), 0600) == 0; }, false},
      {"read-only lock file",
       [](const std::string& lock) {
         return tavrolin::WriteTextFile(lock, "") && chmod(lock.c_str(), 0444) == 0;
       },
       false},
      {"another user's lock file", owned_by_nobody(0600), false},
      {"another user's readable lock file", owned_by_nobody(0644), false},
      {"link to /dev/null",
       [](const std::string& lock) { return symlink("/dev/null", lock.c_str()) == 0; }, false},
      {"dangling link",
       [&](const std::string& lock) { return symlink(dangling_target.c_str(), lock.c_str()) == 0; },
       false},
      {"read-only folder", [](const std::string&) { return true; }, true},
  };
  std::vector<std::string> not_arranged;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    tavrolin::TempFolder folder;
    tavrolin::ScopedDataHome home(folder.path());
    const HeartbeatStorage storage(".lock-path", logger_);
    if (!c.make(storage.LockPath())) {
      not_arranged.push_back(c.name);
      continue;
    }
    {
      std::optional<NewFilesRefused> refused;
      if (c.read_only_folder) {
        refused.emplace(StorageFolder());
        if (!refused->refuses_new_files()) {
          not_arranged.push_back(c.name);
          continue;
        }
      }
      // The writers are forked from this thread and keep its lowered capabilities.
      tavrolin::WithoutCapabilities bound_by_permissions;
      ExpectConcurrentUpdatesKeepEveryDay(storage, log_, 6, 15);
    }
    EXPECT_FALSE(fs::exists(dangling_target));
  }
  if (!not_arranged.empty()) {
    GTEST_SKIP() << "could not arrange (needs root): " << ::testing::PrintToString(not_arranged);
  }
}

// A file that opens and reports a size but cannot be read whole (here: a system file that holds
// fewer bytes than its size says) is reported as unreadable, not as unopenable.
TEST_F(HeartbeatStoragePosixTest, FailedReadOfAnOpenedFileHasItsOwnMessage) {
  const char kShortSystemFile[] = "/sys/devices/system/cpu/online";
  if (!fs::exists(kShortSystemFile)) GTEST_SKIP() << "no " << kShortSystemFile;
  HeartbeatStorage storage(".short-read", logger_);
  ReplaceWithLink(storage, kShortSystemFile);
  StoredHeartbeats read = kNewRecord;
  EXPECT_FALSE(storage.ReadStored(&read));
  EXPECT_EQ(read, kNewRecord);
  EXPECT_THAT(log_.messages(kLogLevelError),
              ElementsAre("Unable to read '" + storage.storage_path() + "'."));
  fs::remove(storage.storage_path());
}

}  // namespace
}  // namespace heartbeat
}  // namespace firebase
