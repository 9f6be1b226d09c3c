/*
 * Runs several child processes that update one heartbeat storage at once and checks that no day is
 * lost. The children wait for a start file, append their own days and pack what went wrong into
 * their result. The parent creates that file, waits for each child, then compares the stored days
 * with the full expected set.
 */
#include "firebase_app/heartbeat/concurrent_updates_test_helper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/testing/child_process.h"
#include "base/testing/temp_folder.h"

namespace firebase {
namespace heartbeat {
namespace {

// Writer results: this bit set when an update failed, the lines about the lock file below it.
constexpr int kUpdateFailed = 0x80;
// The line count below has room up to 63 before it would reach this bit.
constexpr int kErrorLogged = 0x40;

// Distinct for each writer and index, so a lost day shows: writer 2, index 30 gives "1002-11-12".
std::string Day(int writer, int index) {
  return std::to_string(1000 + writer) + "-" + std::to_string(10 + index / 28) + "-" +
         std::to_string(10 + index % 28);
}

}  // namespace

void ExpectConcurrentUpdatesKeepEveryDay(const HeartbeatStorage& storage, const LogRecorder& log,
                                         int writers, int days,
                                         const std::function<void()>& prepare) {
  tavrolin::TempFolder gate;
  const std::string start = gate.File("start");
  std::vector<std::unique_ptr<tavrolin::ChildProcess>> running;
  for (int writer = 0; writer < writers; ++writer) {
    running.push_back(std::make_unique<tavrolin::ChildProcess>([&, writer] {
      prepare();
      // `prepare` is done by now, so its time does not spread out the first updates.
      while (!std::filesystem::exists(start)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      int result = 0;
      for (int index = 0; index < days; ++index) {
        const bool stored = storage.Update([&](StoredHeartbeats* record) {
          record->agents["a/1"].push_back(Day(writer, index));
          return true;
        });
        if (!stored) result |= kUpdateFailed;
      }
      if (!log.messages(kLogLevelError).empty()) result |= kErrorLogged;
      for (const std::string& line : log.messages()) {
        result += line.find("cannot be used as a lock file") != std::string::npos;
      }
      return result;
    }));
  }
  ASSERT_TRUE(tavrolin::WriteTextFile(start, ""));
  for (const auto& writer : running) {
    const int result = writer->Wait(std::chrono::seconds(120));
    EXPECT_EQ(result & kUpdateFailed, 0) << "an update failed";
    EXPECT_EQ(result & kErrorLogged, 0) << ::testing::PrintToString(log.messages());
    // A result of 0x81 leaves 1 here and passes; two lock file lines leave 2 and fail.
    EXPECT_LE(result & ~(kUpdateFailed | kErrorLogged), 1) << "the lock was reported again";
  }
  StoredHeartbeats read;
  ASSERT_TRUE(storage.ReadStored(&read));
  std::vector<std::string> expected;
  for (int writer = 0; writer < writers; ++writer) {
    for (int index = 0; index < days; ++index) expected.push_back(Day(writer, index));
  }
  // Order is free because the writers interleave; a missing or doubled day fails.
  EXPECT_THAT(read.agents["a/1"], ::testing::UnorderedElementsAreArray(expected));
}

}  // namespace heartbeat
}  // namespace firebase
