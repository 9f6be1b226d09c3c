/*
 * Drives a HeartbeatController against a real storage file, with a settable date in place of the
 * clock. Recording returns before its job has run, so the fixture waits for the worker before it
 * looks at the file, which it reads and writes through separate HeartbeatStorage objects.
 * Replacing the controller drops its cached dates, which separates what the cache decides from
 * what the stored record decides. The last tests check the payload JSON and the date formatting
 * without a controller.
 */
#include "firebase_app/heartbeat/heartbeat_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "base/testing/failing_writes.h"
#include "base/testing/temp_folder.h"
#include "firebase_app/files/file_lock.h"
#include "firebase_app/heartbeat/date_provider.h"
#include "firebase_app/heartbeat/heartbeat_controller_test_peer.h"
#include "firebase_app/heartbeat/heartbeat_payload.h"
#include "firebase_app/testing/log_recorder.h"

namespace firebase {
namespace heartbeat {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::time_t kDay = 86400;
constexpr std::time_t kMay31st2024 = 1717113600;

// Offsets cross a month end at once: Date(1) is "2024-06-01" and Date(30) is "2024-06-30".
std::string Date(int days_after_may_31st) {
  return FormatUtcDate(kMay31st2024 + days_after_may_31st * kDay);
}

// A date that the test sets and the worker reads.
class FakeDateProvider : public DateProvider {
 public:
  std::string CurrentDate() const override {
    std::lock_guard<std::mutex> lock(mutex_);
    return date_;
  }
  void set(const std::string& date) {
    std::lock_guard<std::mutex> lock(mutex_);
    date_ = date;
  }

 private:
  mutable std::mutex mutex_;
  std::string date_ = Date(0);
};

class HeartbeatControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a storage file of its own; the dot is dropped from the file name.
    app_id_ = std::string(".") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // StoragePath builds a storage and so creates the file itself; NewController then makes it
    // anew, empty.
    fs::remove(StoragePath());  // left by an earlier run of this test (--gtest_repeat)
    controller_ = NewController();
  }

  std::unique_ptr<HeartbeatController> NewController() {
    return std::make_unique<HeartbeatController>(app_id_, logger_, dates_, [this] {
      agent_readers_.push_back(std::this_thread::get_id());
      return agent_;
    });
  }
  // Records under `date` and waits until the recording has run.
  void RecordOn(const std::string& date) {
    dates_.set(date);
    controller_->RecordHeartbeat();
    HeartbeatControllerTestPeer::WaitForWorker(*controller_);
  }
  // Takes no lock, unlike Update, so call it only when the worker is idle.
  StoredHeartbeats Stored() {
    HeartbeatStorage storage(app_id_, logger_);
    StoredHeartbeats record;
    EXPECT_TRUE(storage.ReadStored(&record));
    return record;
  }
  void Store(const StoredHeartbeats& record) {
    HeartbeatStorage storage(app_id_, logger_);
    ASSERT_TRUE(storage.WriteStored(record));
  }
  std::string StoragePath() { return HeartbeatStorage(app_id_, logger_).storage_path(); }
  std::string TakePayload() {
    // With the throttles cleared, only the cached dates and the file decide the answer.
    HeartbeatControllerTestPeer::ResetThrottles(*controller_);
    return controller_->TakeStoredHeartbeatsPayload();
  }
  std::string TakeAgent() {
    HeartbeatControllerTestPeer::ResetThrottles(*controller_);
    return controller_->TakeTodaysHeartbeatAgent();
  }

  LogRecorder log_;
  Logger logger_{&SystemLogger::Get()};
  FakeDateProvider dates_;
  // The user agent the controller reads, and the threads that read it.
  std::string agent_ = "agent/1";
  std::vector<std::thread::id> agent_readers_;
  std::string app_id_;
  // Last member, so destroyed first: its worker is joined while the logger, dates and agent it
  // refers to still exist.
  std::unique_ptr<HeartbeatController> controller_;
};

TEST_F(HeartbeatControllerTest, FirstRunRecordsToday) {
  EXPECT_TRUE(fs::is_regular_file(StoragePath()));
  RecordOn(Date(0));
  EXPECT_EQ(Stored(), (StoredHeartbeats{Date(0), {{"agent/1", {Date(0)}}}}));
  EXPECT_THAT(log_.messages(kLogLevelError), IsEmpty());
}

TEST_F(HeartbeatControllerTest, OneRecordingPerDayForAllAgents) {
  RecordOn(Date(0));
  // The new agent changes nothing today: the date check comes before the agent is used.
  agent_ = "agent/1 other/2";
  RecordOn(Date(0));
  controller_ = NewController();  // no cache: the stored date stops it
  RecordOn(Date(0));
  EXPECT_EQ(Stored(), (StoredHeartbeats{Date(0), {{"agent/1", {Date(0)}}}}));
  RecordOn(Date(1));
  EXPECT_EQ(Stored(),
            (StoredHeartbeats{Date(1), {{"agent/1", {Date(0)}}, {"agent/1 other/2", {Date(1)}}}}));
}

// The agent is read by each RecordHeartbeat on its caller's thread (the reader may take a lock
// that the thread joining the worker holds), not once per controller nor on the worker.
TEST_F(HeartbeatControllerTest, UserAgentIsReadAtEachRecordingByTheCaller) {
  RecordOn(Date(0));
  agent_ = "agent/2";
  RecordOn(Date(1));
  EXPECT_EQ(Stored(),
            (StoredHeartbeats{Date(1), {{"agent/1", {Date(0)}}, {"agent/2", {Date(1)}}}}));
  EXPECT_THAT(agent_readers_, ElementsAre(std::this_thread::get_id(), std::this_thread::get_id()));
}

TEST_F(HeartbeatControllerTest, ThirtyOneDaysKeepTheLatestThirty) {
  std::vector<std::string> expected;
  // Day 0 is the one that falls out when day 30 is added as the 31st date.
  for (int day = 0; day < 31; ++day) {
    RecordOn(Date(day));
    if (day > 0) expected.push_back(Date(day));
  }
  EXPECT_EQ(Stored(), (StoredHeartbeats{Date(30), {{"agent/1", expected}}}));
}

TEST_F(HeartbeatControllerTest, DateMovedBackRecordsNothing) {
  RecordOn(Date(5));
  // The new controller has an empty cache, so the stored "2024-06-05" is what turns "2024-06-04"
  // away.
  controller_ = NewController();
  RecordOn(Date(4));
  EXPECT_EQ(Stored(), (StoredHeartbeats{Date(5), {{"agent/1", {Date(5)}}}}));
}

TEST_F(HeartbeatControllerTest, UnreadableOrDamagedFiles) {
  const std::string path = StoragePath();
  ASSERT_TRUE(tavrolin::WriteTextFile(path, std::string(512001, 'x')));
  RecordOn(Date(0));
  EXPECT_EQ(Stored(), (StoredHeartbeats{Date(0), {{"agent/1", {Date(0)}}}}));
  EXPECT_EQ(fs::file_size(path + ".damaged"), 512001u);
  EXPECT_THAT(log_.messages(kLogLevelWarning),
              ElementsAre("'" + path + "' is too large to read: it was kept as '" + path +
                          ".damaged', and heartbeats are recorded anew."));

  // A fixed seed gives the same noise on every run; this file is short enough to be read and then
  // fails verification.
  std::mt19937 random(3);
  std::string noise(1000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  ASSERT_TRUE(tavrolin::WriteTextFile(path, noise));
  // A new day is needed: with Date(0) already cached, the job would return without opening the
  // file.
  RecordOn(Date(1));
  EXPECT_EQ(Stored(), (StoredHeartbeats{Date(1), {{"agent/1", {Date(1)}}}}));
  // There is one kept copy, so the noise has replaced the oversized file.
  EXPECT_EQ(tavrolin::ReadTextFile(path + ".damaged"), noise);
  EXPECT_THAT(log_.messages(kLogLevelError), IsEmpty());
}

TEST_F(HeartbeatControllerTest, FailedWriteIsRetriedByTheNextRecording) {
  {
    tavrolin::FailingWrites failing(StoragePath());
    RecordOn(Date(0));
  }
  EXPECT_EQ(Stored(), StoredHeartbeats());
  EXPECT_THAT(log_.messages(kLogLevelError),
              ElementsAre("Unable to write '" + StoragePath() + "'."));
  // The same date is tried again and stored, because the failed update did not enter the cache.
  RecordOn(Date(0));
  EXPECT_EQ(Stored(), (StoredHeartbeats{Date(0), {{"agent/1", {Date(0)}}}}));
}

// Stopping the worker while another process holds the storage's lock does not wait for that
// lock: the recording due then stores nothing, and says nothing (it is not a file problem).
TEST_F(HeartbeatControllerTest, StopDoesNotWaitForAnotherWritersLock) {
  FileLock held_elsewhere;
  ASSERT_EQ(held_elsewhere.Acquire(StoragePath() + ".lock", std::chrono::milliseconds(0)),
            FileLock::Outcome::kLocked);
  // No waiting for the worker here: it could be held up by this lock, and the reset below is what
  // must end that wait.
  controller_->RecordHeartbeat();
  controller_.reset();
  EXPECT_THAT(log_.messages(), IsEmpty());
  EXPECT_EQ(fs::file_size(StoragePath()), 0u);
}

TEST_F(HeartbeatControllerTest, PayloadHandsOutEverythingOncePerDay) {
  const StoredHeartbeats stored = {Date(1), {{"a/1", {Date(0)}}, {"b/2", {Date(0), Date(1)}}}};
  Store(stored);
  dates_.set(Date(1));
  EXPECT_EQ(TakePayload(), CompressAndEncode(BuildPayloadJson(stored)));
  EXPECT_EQ(Stored(), (StoredHeartbeats{Date(1), {}}));

  // Put back so that the empty answers come from the cached day and not from an empty file.
  Store(stored);
  EXPECT_EQ(TakePayload(), "");  // once per day, whatever the time
  EXPECT_EQ(TakeAgent(), "");    // nor today's agent after all were handed out
  EXPECT_EQ(Stored(), stored);

  dates_.set(Date(2));
  EXPECT_EQ(TakePayload(), CompressAndEncode(BuildPayloadJson(stored)));
}

TEST_F(HeartbeatControllerTest, HandOutsAreThrottled) {
  const StoredHeartbeats stored = {Date(0), {{"a/1", {Date(0)}}}};
  Store(stored);
  HeartbeatControllerTestPeer::ResetThrottles(*controller_);
  EXPECT_EQ(controller_->TakeTodaysHeartbeatAgent(), "a/1");
  // The agent hand-out took the only date, but a/1 stays as an entry without dates, so there is
  // still a payload.
  EXPECT_NE(controller_->TakeStoredHeartbeatsPayload(), "");  // a throttle of its own
  // A new day rules out the day caches, leaving the throttle as the only reason for the empty
  // answers below.
  dates_.set(Date(1));
  Store(stored);
  // Within 30 s of the last pass: nothing is scheduled, the file stays as it is.
  EXPECT_EQ(controller_->TakeStoredHeartbeatsPayload(), "");
  EXPECT_EQ(controller_->TakeTodaysHeartbeatAgent(), "");
  // Lets a job scheduled by mistake finish, so that it would show in the file.
  HeartbeatControllerTestPeer::WaitForWorker(*controller_);
  EXPECT_EQ(Stored(), stored);
}

TEST_F(HeartbeatControllerTest, EmptyStoreGivesNoPayload) {
  EXPECT_EQ(TakePayload(), "");
  EXPECT_EQ(Stored(), StoredHeartbeats());
}

TEST_F(HeartbeatControllerTest, TodaysAgentOncePerDay) {
  // Date(1) is stored twice to show that a hand-out removes one occurrence only.
  Store({Date(1), {{"a/1", {Date(0)}}, {"b/2", {Date(0), Date(1), Date(1)}}}});
  dates_.set(Date(1));
  EXPECT_EQ(TakeAgent(), "b/2");
  EXPECT_EQ(Stored(),
            (StoredHeartbeats{Date(1), {{"a/1", {Date(0)}}, {"b/2", {Date(0), Date(1)}}}}));
  // The remaining Date(1) is not handed out: the agent's cached day refuses before the file is
  // read.
  EXPECT_EQ(TakeAgent(), "");
  dates_.set(Date(2));
  EXPECT_EQ(TakeAgent(), "");  // no agent holds that day
}

TEST_F(HeartbeatControllerTest, EmptyAgentIsNotHandedOut) {
  const StoredHeartbeats stored = {Date(0), {{"", {Date(0)}}}};
  Store(stored);
  EXPECT_EQ(TakeAgent(), "");
  EXPECT_EQ(Stored(), stored);
}

TEST_F(HeartbeatControllerTest, OversizedPayloadIsDroppedButHeartbeatsAreRemoved) {
  StoredHeartbeats stored{Date(0), {}};
  std::mt19937 random(11);
  // Random names compress badly, which pushes the encoded text over the limit.
  for (int i = 0; i < 200; ++i) stored.agents["agent-" + std::to_string(random())] = {Date(0)};
  Store(stored);
  ASSERT_EQ(CompressAndEncode(BuildPayloadJson(stored)), "");  // longer than 1024 characters
  EXPECT_EQ(TakePayload(), "");
  EXPECT_EQ(Stored(), (StoredHeartbeats{Date(0), {}}));
}

TEST(HeartbeatPayloadTest, JsonLayout) {
  EXPECT_EQ(BuildPayloadJson({}), R"({"heartbeats":[],"version":"2"})");
  // An agent without dates keeps an empty list, and last_recorded_date is not part of the JSON.
  EXPECT_EQ(BuildPayloadJson({"2024-05-31", {{"a/1", {"2024-05-30", "2024-05-31"}}, {"b", {}}}}),
            R"({"heartbeats":[{"agent":"a/1","dates":["2024-05-30","2024-05-31"]},)"
            R"({"agent":"b","dates":[]}],"version":"2"})");
}

TEST(DateProviderTest, UtcDates) {
  // The time -1 needs rounding down: the division gives day 0 with remainder -1, so one day is
  // taken off. 951782400 and 951868799 are the first and last second of one leap day.
  const struct {
    std::time_t time;
    const char* date;
  } cases[] = {{0, "1970-01-01"},         {-1, "1969-12-31"},           {951782400, "2000-02-29"},
               {951868799, "2000-02-29"}, {kMay31st2024, "2024-05-31"}, {4102444800, "2100-01-01"}};
  for (const auto& c : cases) EXPECT_EQ(FormatUtcDate(c.time), c.date) << c.time;
  // The real clock's date is not known in advance, so only its shape is checked.
  const std::string today = DateProviderImpl().CurrentDate();
  // std::regex: GoogleTest's own regular expressions are a reduced dialect on Windows.
  EXPECT_TRUE(std::regex_match(today, std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}"))) << today;
}

}  // namespace
}  // namespace heartbeat
}  // namespace firebase
