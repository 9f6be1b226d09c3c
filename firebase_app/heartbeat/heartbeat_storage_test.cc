#include "firebase_app/heartbeat/heartbeat_storage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/testing/child_process.h"
#include "base/testing/data_home.h"
#include "base/testing/failing_writes.h"
#include "base/testing/running_under_wine.h"
#include "base/testing/temp_folder.h"
#include "firebase_app/files/file_io.h"
#include "firebase_app/heartbeat/concurrent_updates_test_helper.h"
#include "firebase_app/testing/log_recorder.h"

namespace firebase {
namespace heartbeat {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::string StorageFolder() { return tavrolin::DataHomeForTesting() + "/firebase-heartbeat"; }

// Files in the storage folder that are not storage files ("heartbeats-" and a name).
std::vector<std::string> TemporaryFilesLeft() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(StorageFolder())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("heartbeats-", 0) != 0) names.push_back(name);
  }
  return names;
}

const StoredHeartbeats kRecord = {
    "2024-05-31",
    {{"", {}}, {"a/1", {"2024-05-30", "2024-05-31"}}, {"b/2 c/3", {""}}, {"d/4", {}}}};

class HeartbeatStorageTest : public ::testing::Test {
 protected:
  LogRecorder log_;
  Logger logger_{&SystemLogger::Get()};
};

TEST_F(HeartbeatStorageTest, FileNameDropsReservedCharacters) {
  const struct {
    const char* app_id;
    const char* file_name;
  } cases[] = {{"x.y.__FIRAPP_DEFAULT", "heartbeats-xy__FIRAPP_DEFAULT"},
               {".a", "heartbeats-a"},
               {"/\\?%*:|\"<>.,;=", "heartbeats-"},
               {"k\xc3\xa9y.n-a_m e", "heartbeats-k\xc3\xa9yn-a_m e"},
               // Well-formed once the full stop is left out, as the file name is.
               {"k\xc3.\xa9y", "heartbeats-k\xc3\xa9y"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.app_id);
    HeartbeatStorage storage(c.app_id, logger_);
    EXPECT_EQ(storage.storage_path(), StorageFolder() + "/" + c.file_name);
    EXPECT_TRUE(fs::is_regular_file(fs::u8path(storage.storage_path())));
  }
  EXPECT_THAT(log_.messages(), IsEmpty());
}

TEST_F(HeartbeatStorageTest, FirstRunCreatesAnEmptyFileThatReadsAsEmpty) {
  HeartbeatStorage storage(".first-run", logger_);
  EXPECT_EQ(fs::file_size(storage.storage_path()), 0u);
  StoredHeartbeats read = kRecord;
  EXPECT_TRUE(storage.ReadStored(&read));
  EXPECT_EQ(read, StoredHeartbeats());
}

TEST_F(HeartbeatStorageTest, ConstructorKeepsAnExistingFile) {
  HeartbeatStorage first(".keep", logger_);
  ASSERT_TRUE(first.WriteStored(kRecord));
  HeartbeatStorage second(".keep", logger_);
  StoredHeartbeats read;
  ASSERT_TRUE(second.ReadStored(&read));
  EXPECT_EQ(read, kRecord);
}

TEST_F(HeartbeatStorageTest, WriteThenReadGivesTheSameRecord) {
  HeartbeatStorage storage(".round-trip", logger_);
  for (const StoredHeartbeats& record :
       {kRecord, StoredHeartbeats(), StoredHeartbeats{"", {{"", {""}}}}}) {
    ASSERT_TRUE(storage.WriteStored(record));
    StoredHeartbeats read;
    ASSERT_TRUE(storage.ReadStored(&read));
    EXPECT_EQ(read, record);
  }
  EXPECT_THAT(TemporaryFilesLeft(), IsEmpty());
}

// A file that cannot be used (too large, or content that is not a heartbeat file) is moved aside
// to "<file>.damaged", replacing the one kept before, with one warning that names it; the read
// then gives an empty record, so recording goes on as on a first run.
TEST_F(HeartbeatStorageTest, SizeLimitAndDamagedContent) {
  HeartbeatStorage storage(".sizes", logger_);
  const std::string path = storage.storage_path();
  const std::string kept = path + ".damaged";
  const std::string valid = [&] {
    EXPECT_TRUE(storage.WriteStored(kRecord));
    return tavrolin::ReadTextFile(path);
  }();
  std::mt19937 random(7);
  std::string noise(4096, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  std::string changed = valid;
  changed[5] ^= 0x01;  // the root table's offset to its field table
  // Root table at 12, whose field table (at 4) gives it one field, a 32-bit number (100): the
  // heartbeat schema reads that field as the offset of a string.
  const std::string other_schema("\x0c\0\0\0\x06\0\x08\0\x04\0\0\0\x08\0\0\0\x64\0\0\0", 20);
  const struct {
    const char* name;
    std::string content;
    const char* reason;  // null: read as it is
  } cases[] = {
      {"valid padded to the limit", valid + std::string(512000 - valid.size(), '\0'), nullptr},
      {"one byte over the limit", valid + std::string(512001 - valid.size(), '\0'),
       "is too large to read"},
      {"random bytes", noise, "is damaged"},
      {"four bytes", std::string("\x04\0\0\0", 4), "is damaged"},
      {"root offset past the end", std::string("\xff\0\0\0\0\0\0\0", 8), "is damaged"},
      {"truncated valid file", valid.substr(0, valid.size() / 2), "is damaged"},
      {"one byte changed", changed, "is damaged"},
      {"another schema's buffer", other_schema, "is damaged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    ASSERT_TRUE(tavrolin::WriteTextFile(path, c.content));
    StoredHeartbeats read = kRecord;
    read.last_recorded_date = "untouched";
    EXPECT_TRUE(storage.ReadStored(&read));
    if (!c.reason) {
      EXPECT_EQ(read, kRecord);
      EXPECT_THAT(log_.messages(), IsEmpty());
      EXPECT_FALSE(fs::exists(fs::u8path(kept)));
      continue;
    }
    EXPECT_EQ(read, StoredHeartbeats());
    const std::string line = "'" + path + "' " + c.reason + ": it was kept as '" + kept +
                             "', and heartbeats are recorded anew.";
    EXPECT_THAT(log_.messages(kLogLevelWarning), ElementsAre(line));
    EXPECT_THAT(log_.messages(), ElementsAre(line));
    EXPECT_EQ(tavrolin::ReadTextFile(kept), c.content);
    EXPECT_EQ(fs::file_size(fs::u8path(path)), 0u);
  }
}

TEST_F(HeartbeatStorageTest, RandomBytesAreReplacedByTheNextWrite) {
  HeartbeatStorage storage(".random", logger_);
  ASSERT_TRUE(tavrolin::WriteTextFile(storage.storage_path(), std::string(300, '\xa5')));
  StoredHeartbeats read;
  ASSERT_TRUE(storage.ReadStored(&read));
  read.last_recorded_date = "2024-01-01";
  read.agents["a/1"].push_back("2024-01-01");
  ASSERT_TRUE(storage.WriteStored(read));
  StoredHeartbeats again;
  ASSERT_TRUE(storage.ReadStored(&again));
  EXPECT_EQ(again, read);
}

// A write that cannot complete is logged and leaves the old record in place.
TEST_F(HeartbeatStorageTest, FailedWriteKeepsTheOldRecord) {
  HeartbeatStorage storage(".blocked", logger_);
  ASSERT_TRUE(storage.WriteStored(kRecord));
  {
    tavrolin::FailingWrites failing(storage.storage_path());
    EXPECT_FALSE(storage.WriteStored(StoredHeartbeats()));
  }
  EXPECT_THAT(log_.messages(kLogLevelError),
              ElementsAre("Unable to write '" + storage.storage_path() + "'."));
  EXPECT_THAT(TemporaryFilesLeft(), IsEmpty());
  StoredHeartbeats read;
  ASSERT_TRUE(storage.ReadStored(&read));
  EXPECT_EQ(read, kRecord);
}

// An identifier given as package name and app name, which is never joined, names the same file,
// is refused alike and is logged alike as the joined one: a sequence split by the full stop, a
// name too long for a file, one longer than a log message, one that is not UTF-8.
TEST_F(HeartbeatStorageTest, IdentifierInPartsActsAsJoined) {
  const struct {
    std::string package_name;
    std::string name;
  } cases[] = {{"x.y", "__FIRAPP_DEFAULT"},
               {"", "a"},
               {"k\xc3", "\xa9y"},
               {"com.p", std::string(300, 'n')},
               {"", std::string(size_t{1} << 20, 'n')},
               {"", "bad\xc3"},
               {"p\xc3", std::string(300, 'n')}};
  // The file's path and every line logged, or the exception's text.
  const auto outcome = [this](const AppIdentifier& app_id) {
    log_.Clear();
    std::vector<std::string> seen;
    try {
      seen.push_back(HeartbeatStorage(app_id, logger_).storage_path());
    } catch (const std::range_error& error) {
      seen.push_back(error.what());
    }
    for (const std::string& message : log_.messages()) seen.push_back(message);
    return seen;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.package_name + "." + c.name.substr(0, 20));
    const std::string joined = c.package_name + "." + c.name;
    EXPECT_EQ(outcome(AppIdentifier(c.package_name, c.name)), outcome(joined));
  }
}

// The identifier is checked before the file name's length: a name too long to be created throws
// all the same.
TEST_F(HeartbeatStorageTest, AppIdThatIsNotUtf8Throws) {
  for (const std::string& app_id :
       {std::string(".bad\xc3"), std::string(".bad\xc3z"), std::string(300, 'n') + "\xc3"}) {
    SCOPED_TRACE(app_id.size());
    try {
      HeartbeatStorage storage(app_id, logger_);
      ADD_FAILURE() << "no exception";
    } catch (const std::range_error& error) {
      EXPECT_STREQ(error.what(), "bad conversion");
    }
  }
  EXPECT_THAT(log_.messages(), IsEmpty());
}

// With no usable application-data folder every operation fails, logged, and nothing is written.
TEST_F(HeartbeatStorageTest, NoDataFolder) {
  tavrolin::TempFolder home;
  const std::string saved = tavrolin::DataHomeForTesting();
  ASSERT_TRUE(tavrolin::SetDataHomeForTesting(home.path()));
  ASSERT_TRUE(tavrolin::WriteTextFile(home.File("firebase-heartbeat"), "a plain file"));
  {
    HeartbeatStorage storage(".nowhere", logger_);
    EXPECT_EQ(storage.storage_path(), "");
    StoredHeartbeats read;
    EXPECT_FALSE(storage.ReadStored(&read));
    EXPECT_FALSE(storage.WriteStored(kRecord));
  }
  ASSERT_TRUE(tavrolin::SetDataHomeForTesting(saved));
  EXPECT_THAT(log_.messages(kLogLevelError),
              ElementsAre("Could not create directory " + home.File("firebase-heartbeat") +
                              ": non-directory already exists",
                          "Unable to open ''.", "Unable to open '' for reading.",
                          "Unable to open '' for writing."));
  EXPECT_EQ(tavrolin::ReadTextFile(home.File("firebase-heartbeat")), "a plain file");
  EXPECT_FALSE(fs::exists(".tmp"));
}

// Two running instances of the program record into one file: each write replaces the whole file
// in one step, so neither ever reads a partial record, and no stored day is lost.
TEST_F(HeartbeatStorageTest, TwoWriterProcessesLoseNoStoredDay) {
  if (tavrolin::RunningUnderWine()) {
    // A write renames over the file while the other writer may hold it open for reading, which
    // Windows allows with POSIX-semantics renames (firebase_app/files/file_io_windows.cc).
    GTEST_SKIP() << "Wine cannot rename over an open file (no POSIX-semantics rename)";
  }
  constexpr int kWritesPerProcess = 1000;
  const StoredHeartbeats stored = {
      "2024-05-31", {{"a/1", {"2024-05-29", "2024-05-30", "2024-05-31"}}, {"b/2", {"2024-05-01"}}}};
  ASSERT_TRUE(HeartbeatStorage(".shared", logger_).WriteStored(stored));
  enum Outcome { kKept, kReadFailed, kReadChanged, kWriteFailed };
  // Both start together: each waits until the file `start` exists.
  tavrolin::TempFolder gate;
  const std::string start = gate.File("start");
  const auto rewrite = [&] {
    while (!fs::exists(start)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    HeartbeatStorage storage(".shared", logger_);
    for (int i = 0; i < kWritesPerProcess; ++i) {
      StoredHeartbeats read;
      if (!storage.ReadStored(&read)) return kReadFailed;
      if (!(read == stored)) return kReadChanged;
      if (!storage.WriteStored(read)) return kWriteFailed;
    }
    return kKept;
  };
  tavrolin::ChildProcess first(rewrite);
  tavrolin::ChildProcess second(rewrite);
  ASSERT_TRUE(tavrolin::WriteTextFile(start, ""));
  EXPECT_EQ(first.Wait(std::chrono::seconds(120)), kKept);
  EXPECT_EQ(second.Wait(std::chrono::seconds(120)), kKept);
  StoredHeartbeats read;
  ASSERT_TRUE(HeartbeatStorage(".shared", logger_).ReadStored(&read));
  EXPECT_EQ(read, stored);
  EXPECT_THAT(TemporaryFilesLeft(), IsEmpty());
}

// The temporary file's name does not grow with the storage file's: names up to the longest a
// folder allows (255 bytes) are written.
TEST_F(HeartbeatStorageTest, LongestFileNamesAreWritten) {
  const std::string prefix = "heartbeats-";
  for (size_t length = 252; length <= 255; ++length) {
    SCOPED_TRACE(length);
    HeartbeatStorage storage("." + std::string(length - prefix.size(), 'n'), logger_);
    ASSERT_EQ(fs::path(storage.storage_path()).filename().string().size(), length);
    ASSERT_TRUE(fs::is_regular_file(storage.storage_path()));
    EXPECT_TRUE(storage.WriteStored(kRecord));
    StoredHeartbeats read;
    ASSERT_TRUE(storage.ReadStored(&read));
    EXPECT_EQ(read, kRecord);
  }
  EXPECT_THAT(log_.messages(), IsEmpty());
  EXPECT_THAT(TemporaryFilesLeft(), IsEmpty());
}

// A file name longer than any file system accepts is refused at once with one line that names the
// app identifier (as much of it as a message holds): nothing is created, and every operation then
// fails without another line.
TEST_F(HeartbeatStorageTest, TooLongFileNameIsRefusedWithOneLine) {
  const std::string prefix = "heartbeats-";
  for (const size_t length : {size_t{256}, size_t{1} << 20}) {
    SCOPED_TRACE(length);
    log_.Clear();
    const std::string app_id = "." + std::string(length - prefix.size(), 'n');
    HeartbeatStorage storage(app_id, logger_);
    EXPECT_EQ(storage.storage_path(), "");
    StoredHeartbeats read;
    EXPECT_FALSE(storage.ReadStored(&read));
    EXPECT_FALSE(storage.WriteStored(kRecord));
    EXPECT_FALSE(storage.Update([](StoredHeartbeats*) { return true; }));
    const std::string line =
        "The heartbeat file name of '" + app_id + "' is too long: no heartbeat is stored.";
    EXPECT_THAT(log_.messages(kLogLevelError), ElementsAre(line.substr(0, kMaxLogMessageLength)));
  }
  EXPECT_THAT(TemporaryFilesLeft(), IsEmpty());
  for (const fs::directory_entry& entry : fs::directory_iterator(StorageFolder())) {
    EXPECT_LE(entry.path().filename().string().size(), kMaxFileNameLength);
  }
}

// Something other than a regular file at the path is refused by every operation, each with one
// line that names it, and is left as it is.
TEST_F(HeartbeatStorageTest, FolderAtThePathIsNotARegularFile) {
  const std::string path = StorageFolder() + "/heartbeats-folder";
  fs::create_directories(path);
  HeartbeatStorage storage(".folder", logger_);
  StoredHeartbeats read;
  EXPECT_FALSE(storage.ReadStored(&read));
  EXPECT_FALSE(storage.Update([](StoredHeartbeats*) { return true; }));
  const std::string line = "'" + path + "' is not a regular file: no heartbeat is stored.";
  EXPECT_THAT(log_.messages(kLogLevelError), ElementsAre(line, line, line));
  EXPECT_TRUE(fs::is_directory(path));
}

// A file whose owner made it read-only keeps its content; the write says why it did nothing.
TEST_F(HeartbeatStorageTest, ReadOnlyFileIsNotWritten) {
  HeartbeatStorage storage(".read-only-file", logger_);
  ASSERT_TRUE(storage.WriteStored(kRecord));
  const std::string stored = tavrolin::ReadTextFile(storage.storage_path());
  fs::permissions(fs::u8path(storage.storage_path()),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  HeartbeatStorage reopened(".read-only-file", logger_);
  EXPECT_FALSE(reopened.WriteStored(StoredHeartbeats()));
  fs::permissions(fs::u8path(storage.storage_path()), fs::perms::owner_write,
                  fs::perm_options::add);
  EXPECT_THAT(
      log_.messages(kLogLevelError),
      ElementsAre("'" + storage.storage_path() + "' is read-only: no heartbeat is stored."));
  EXPECT_EQ(tavrolin::ReadTextFile(storage.storage_path()), stored);
}

// A writer that ended between creating its temporary file and the rename left the file behind:
// the next write removes it once it is a day old, and leaves a fresh one (another writer's).
TEST_F(HeartbeatStorageTest, WriteRemovesTemporaryFilesOlderThanADay) {
  HeartbeatStorage storage(".stale", logger_);
  std::string old_file, fresh_file;
  for (std::string* name : {&old_file, &fresh_file}) {
    std::FILE* file = CreateFileBesideUtf8(storage.storage_path(), "heartbeats-stale", name);
    ASSERT_NE(file, nullptr);
    std::fclose(file);
  }
  fs::last_write_time(fs::u8path(old_file),
                      fs::file_time_type::clock::now() - std::chrono::hours(25));
  ASSERT_TRUE(storage.WriteStored(kRecord));
  EXPECT_FALSE(fs::exists(fs::u8path(old_file)));
  EXPECT_TRUE(fs::exists(fs::u8path(fresh_file)));
  fs::remove(fs::u8path(fresh_file));
}

// Only the storage file's own temporary files are ever removed: names of the same shape made for
// another file, or by another program (the generic names temporary files often have), stay
// whatever their age.
TEST_F(HeartbeatStorageTest, WriteNeverRemovesOtherFilesBesideIt) {
  HeartbeatStorage storage(".own", logger_);
  std::string other_apps_file;
  std::FILE* file =
      CreateFileBesideUtf8(storage.storage_path(), "heartbeats-other", &other_apps_file);
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  std::vector<std::string> kept = {other_apps_file};
  for (const char* name :
       {".tmp-abcdef", "tmp1A2B.tmp", "heartbeats-own.tmp-abcdef", ".heartbeats-own.tmp-abcdefg",
        ".heartbeats-own.tmp-abc.ef", ".heartbeats-ow.tmp-abcdef", ".heartbeats-own.tmp-abcde"}) {
    kept.push_back(StorageFolder() + "/" + name);
    ASSERT_TRUE(tavrolin::WriteTextFile(kept.back(), "another program's"));
  }
  for (const std::string& path : kept) {
    fs::last_write_time(fs::u8path(path),
                        fs::file_time_type::clock::now() - std::chrono::hours(48));
  }
  ASSERT_TRUE(storage.WriteStored(kRecord));
  for (const std::string& path : kept) {
    EXPECT_TRUE(fs::exists(fs::u8path(path))) << path;
    fs::remove(fs::u8path(path));
  }
}

// Eight running instances of the program each record a day of their own into one file at the
// same moment: each read-change-write holds the storage's lock, so none loses another's day.
TEST_F(HeartbeatStorageTest, EightUpdatingProcessesKeepEveryDay) {
  // Made before any writer starts (each process gets its copy; on Windows, where writers are
  // threads, they share it): there a rename fails while another writer's constructor opens the
  // file.
  const HeartbeatStorage storage(".updated", logger_);
  ExpectConcurrentUpdatesKeepEveryDay(storage, log_, 8, 20);
  EXPECT_THAT(TemporaryFilesLeft(), IsEmpty());
  EXPECT_THAT(log_.messages(), IsEmpty());
}

// Where the usual lock file cannot be had, concurrent writers still keep each other's days: the
// lock file's name is cut to fit beside the longest storage file names, and something that is not
// a file at the lock path is reported once and the storage folder locked instead.
TEST_F(HeartbeatStorageTest, UnusableLockFileStillKeepsEveryDay) {
  const std::string prefix = "heartbeats-";
  const struct {
    const char* name;
    std::string app_id;
    bool folder_at_lock_path;
  } cases[] = {
      {"longest storage file name", "." + std::string(255 - prefix.size(), 'n'), false},
      {"name one shorter", "." + std::string(251 - prefix.size(), 'n'), false},
      {"folder at the lock path", ".folder-lock", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    const HeartbeatStorage storage(c.app_id, logger_);
    ASSERT_FALSE(storage.storage_path().empty());
    EXPECT_LE(fs::u8path(storage.LockPath()).filename().u8string().size(), kMaxFileNameLength);
    if (c.folder_at_lock_path) fs::create_directory(fs::u8path(storage.LockPath()));
    ExpectConcurrentUpdatesKeepEveryDay(storage, log_, 6, 15);
    EXPECT_THAT(TemporaryFilesLeft(), IsEmpty());
    EXPECT_EQ(fs::is_directory(fs::u8path(storage.LockPath())), c.folder_at_lock_path);
    fs::remove(fs::u8path(storage.LockPath()));
  }
}

}  // namespace
}  // namespace heartbeat
}  // namespace firebase
