/*
 * Runs HeartbeatStorage on real files in the test data folder and checks how app ids become file
 * names, what a read makes of empty, damaged or oversized content, and what a failed write leaves
 * behind. Most cases fill the file through WriteStored, or directly through WriteTextFile, and
 * read it back with ReadStored. The fixture records what is logged, so a case can compare exact
 * messages as well as results. The data folder is shared by the cases, so each uses app ids of its
 * own.
 */
#include "firebase_app/heartbeat_storage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include "firebase_app/data_home.h"
#include "firebase_app/log_recorder.h"
#include "firebase_app/temp_folder.h"

namespace firebase {
namespace heartbeat {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::string DataHome() { return DataHomeForTesting(); }

std::string StorageFolder() { return DataHome() + "/firebase-heartbeat"; }

// Mixes the shapes a round trip could lose: an empty agent name, an agent without dates, one with
// two dates, and one whose only date is an empty string.
const StoredHeartbeats kRecord = {
    "2024-05-31",
    {{"", {}}, {"a/1", {"2024-05-30", "2024-05-31"}}, {"b/2 c/3", {""}}, {"d/4", {}}}};

class HeartbeatStorageTest : public ::testing::Test {
 protected:
  // Declared before logger_, so it is recording before the logger exists and outlives it.
  LogRecorder log_;
  Logger logger_{&SystemLogger::Get()};
};

TEST_F(HeartbeatStorageTest, FileNameDropsReservedCharacters) {
  // Dots are dropped, so "x.y.__FIRAPP_DEFAULT" ends as "xy__FIRAPP_DEFAULT". An id of reserved
  // characters alone leaves the bare prefix, while non-ASCII letters, spaces, hyphens and
  // underscores stay.
  const struct {
    const char* app_id;
    const char* file_name;
  } cases[] = {{"x.y.__FIRAPP_DEFAULT", "heartbeats-xy__FIRAPP_DEFAULT"},
               {".a", "heartbeats-a"},
               {"/\\?%*:|\"<>.,;=", "heartbeats-"},
               {"k\xc3\xa9y.n-a_m e", "heartbeats-k\xc3\xa9yn-a_m e"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.app_id);
    HeartbeatStorage storage(c.app_id, logger_);
    EXPECT_EQ(storage.storage_path(), StorageFolder() + "/" + c.file_name);
    // The constructor alone must have created the file. The path is UTF-8, hence u8path.
    EXPECT_TRUE(fs::is_regular_file(fs::u8path(storage.storage_path())));
  }
  EXPECT_THAT(log_.messages(), IsEmpty());
}

TEST_F(HeartbeatStorageTest, FirstRunCreatesAnEmptyFileThatReadsAsEmpty) {
  HeartbeatStorage storage(".first-run", logger_);
  EXPECT_EQ(fs::file_size(storage.storage_path()), 0u);
  // Starts filled, so the comparison shows that reading an empty file clears the old content of
  // the output.
  StoredHeartbeats read = kRecord;
  EXPECT_TRUE(storage.ReadStored(&read));
  EXPECT_EQ(read, StoredHeartbeats());
}

TEST_F(HeartbeatStorageTest, ConstructorKeepsAnExistingFile) {
  HeartbeatStorage first(".keep", logger_);
  ASSERT_TRUE(first.WriteStored(kRecord));
  // Opens the same path again; a constructor that truncated the file would make the read below
  // come back empty.
  HeartbeatStorage second(".keep", logger_);
  StoredHeartbeats read;
  ASSERT_TRUE(second.ReadStored(&read));
  EXPECT_EQ(read, kRecord);
}

TEST_F(HeartbeatStorageTest, WriteThenReadGivesTheSameRecord) {
  HeartbeatStorage storage(".round-trip", logger_);
  // The records overwrite one another in the same file, so bytes left from the longer first one
  // would show in the second read.
  for (const StoredHeartbeats& record :
       {kRecord, StoredHeartbeats(), StoredHeartbeats{"", {{"", {""}}}}}) {
    ASSERT_TRUE(storage.WriteStored(record));
    StoredHeartbeats read;
    ASSERT_TRUE(storage.ReadStored(&read));
    EXPECT_EQ(read, record);
  }
  // Writes go through a ".tmp" file beside the target, which must be gone once they succeed.
  EXPECT_FALSE(fs::exists(storage.storage_path() + ".tmp"));
}

TEST_F(HeartbeatStorageTest, SizeLimitAndDamagedContent) {
  HeartbeatStorage storage(".sizes", logger_);
  // Real serialized bytes, taken from an actual write, are the base for the padded and truncated
  // cases.
  const std::string valid = [&] {
    EXPECT_TRUE(storage.WriteStored(kRecord));
    return ReadTextFile(storage.storage_path());
  }();
  // The fixed seed gives the same noise on every run.
  std::mt19937 random(7);
  std::string noise(4096, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  // The limit is inclusive: 512000 bytes are read, 512001 are refused. Content that cannot be
  // decoded still counts as a successful read, with an empty record and nothing logged. Literals
  // with embedded zeros need an explicit length, or they would end at the first zero.
  const struct {
    const char* name;
    std::string content;
    bool read;
    StoredHeartbeats expected;
  } cases[] = {
      {"valid padded to the limit", valid + std::string(512000 - valid.size(), '\0'), true,
       kRecord},
      {"one byte over the limit", valid + std::string(512001 - valid.size(), '\0'), false, {}},
      {"random bytes", noise, true, {}},
      {"four bytes", std::string("\x04\0\0\0", 4), true, {}},
      {"root offset past the end", std::string("\xff\0\0\0\0\0\0\0", 8), true, {}},
      {"truncated valid file", valid.substr(0, valid.size() / 2), true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    ASSERT_TRUE(WriteTextFile(storage.storage_path(), c.content));
    StoredHeartbeats read = kRecord;
    // This marker must be overwritten by a successful read and survive a refused one.
    read.last_recorded_date = "untouched";
    EXPECT_EQ(storage.ReadStored(&read), c.read);
    if (c.read) {
      EXPECT_EQ(read, c.expected);
      EXPECT_THAT(log_.messages(), IsEmpty());
    } else {
      EXPECT_EQ(read.last_recorded_date, "untouched");
      EXPECT_THAT(log_.messages(kLogLevelError),
                  ElementsAre("'" + storage.storage_path() + "' is too large to read."));
    }
  }
}

TEST_F(HeartbeatStorageTest, RandomBytesAreReplacedByTheNextWrite) {
  HeartbeatStorage storage(".random", logger_);
  ASSERT_TRUE(WriteTextFile(storage.storage_path(), std::string(300, '\xa5')));
  StoredHeartbeats read;
  // Undecodable bytes must not make the read fail, or the file could not be recovered by the usual
  // read, change and write sequence.
  ASSERT_TRUE(storage.ReadStored(&read));
  read.last_recorded_date = "2024-01-01";
  read.agents["a/1"].push_back("2024-01-01");
  ASSERT_TRUE(storage.WriteStored(read));
  StoredHeartbeats again;
  ASSERT_TRUE(storage.ReadStored(&again));
  EXPECT_EQ(again, read);
}

// A write that cannot complete leaves the old record in place.
TEST_F(HeartbeatStorageTest, FailedWriteKeepsTheOldRecord) {
  HeartbeatStorage storage(".blocked", logger_);
  ASSERT_TRUE(storage.WriteStored(kRecord));
  // A directory in the temporary file's place makes opening it fail whatever permissions the
  // process has.
  fs::create_directory(storage.storage_path() + ".tmp");
  EXPECT_FALSE(storage.WriteStored(StoredHeartbeats()));
  EXPECT_THAT(log_.messages(kLogLevelError),
              ElementsAre("Unable to open '" + storage.storage_path() + "' for writing."));
  fs::remove(storage.storage_path() + ".tmp");
  StoredHeartbeats read;
  ASSERT_TRUE(storage.ReadStored(&read));
  EXPECT_EQ(read, kRecord);
}

TEST_F(HeartbeatStorageTest, AppIdThatIsNotUtf8Throws) {
  try {
    // The byte 0xc3 starts a two-byte UTF-8 sequence, but the string ends there, so the conversion
    // in the constructor throws.
    HeartbeatStorage storage(std::string(".bad\xc3"), logger_);
    FAIL() << "no exception";
  } catch (const std::range_error& error) {
    EXPECT_STREQ(error.what(), "bad conversion");
  }
}

// With no usable application-data folder every operation fails, logged, and nothing is written.
TEST_F(HeartbeatStorageTest, NoDataFolder) {
  TempFolder home;
  const std::string saved = DataHome();
  ASSERT_TRUE(SetDataHomeForTesting(home.path()));
  // A plain file where the storage folder belongs keeps the folder from being created.
  ASSERT_TRUE(WriteTextFile(home.File("firebase-heartbeat"), "a plain file"));
  {
    HeartbeatStorage storage(".nowhere", logger_);
    EXPECT_EQ(storage.storage_path(), "");
    StoredHeartbeats read;
    EXPECT_FALSE(storage.ReadStored(&read));
    EXPECT_FALSE(storage.WriteStored(kRecord));
  }
  // The data home is process-wide, so it is put back for the cases that follow.
  ASSERT_TRUE(SetDataHomeForTesting(saved));
  // Compared in order: the constructor's two messages, then the read's, then the write's.
  EXPECT_THAT(log_.messages(kLogLevelError),
              ElementsAre("Could not create directory " + home.File("firebase-heartbeat") +
                              ": non-directory already exists",
                          "Unable to open ''.", "Unable to open '' for reading.",
                          "Unable to open '' for writing."));
  EXPECT_EQ(ReadTextFile(home.File("firebase-heartbeat")), "a plain file");
  // With an empty storage path the temporary name would be just ".tmp", in the working directory.
  EXPECT_FALSE(fs::exists(".tmp"));
}

}  // namespace
}  // namespace heartbeat
}  // namespace firebase
