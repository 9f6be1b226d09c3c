// A process that ends while its apps' heartbeats are being recorded ends cleanly, and every
// heartbeat file holds either nothing yet (just created) or a complete record.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/testing/data_home.h"
#include "base/testing/run_program.h"
#include "base/testing/temp_folder.h"
#include "firebase_app/files/file_lock.h"
#include "firebase_app/heartbeat/date_provider.h"
#include "firebase_app/heartbeat/heartbeat_storage.h"
#include "firebase_app/testing/log_recorder.h"

namespace firebase {
namespace {

constexpr int kApps = 4;
constexpr int kRuns = 12;

TEST(AppExitTest, ExitDuringRecordingIsClean) {
  LogRecorder log;
  Logger logger(&SystemLogger::Get());
  const std::string saved_home = tavrolin::DataHomeForTesting();
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE(run);
    tavrolin::TempFolder home;
    ASSERT_TRUE(tavrolin::SetDataHomeForTesting(home.path()));
    // Exits from at once to a few milliseconds after the apps were created.
    EXPECT_EQ(tavrolin::RunProgramForTesting(APP_EXIT_CHILD,
                                             {std::to_string(kApps), std::to_string(run * 400)}),
              0);
    const std::string today = heartbeat::DateProviderImpl().CurrentDate();
    for (int i = 0; i < kApps; ++i) {
      heartbeat::HeartbeatStorage storage(".exit-" + std::to_string(i), logger);
      if (std::filesystem::file_size(storage.storage_path()) == 0) continue;
      heartbeat::StoredHeartbeats record;
      ASSERT_TRUE(storage.ReadStored(&record));
      EXPECT_EQ(record.last_recorded_date, today);  // a damaged file would read as empty
      EXPECT_EQ(record.agents.size(), 1u);
    }
  }
  ASSERT_TRUE(tavrolin::SetDataHomeForTesting(saved_home));
}

// With every app's heartbeat file locked by another process (this test), the exit does not wait
// for those locks: no worker waits one out (the child would end with status 4 then), and the
// recordings due store nothing.
TEST(AppExitTest, ExitDoesNotWaitForAnotherProcessesLocks) {
  LogRecorder log;
  Logger logger(&SystemLogger::Get());
  tavrolin::TempFolder home;
  tavrolin::ScopedDataHome scoped_home(home.path());
  std::vector<std::unique_ptr<FileLock>> held;
  for (int i = 0; i < kApps; ++i) {
    heartbeat::HeartbeatStorage storage(".exit-" + std::to_string(i), logger);
    held.push_back(std::make_unique<FileLock>());
    ASSERT_EQ(held.back()->Acquire(storage.LockPath(), std::chrono::milliseconds(0)),
              FileLock::Outcome::kLocked);
  }
  EXPECT_EQ(tavrolin::RunProgramForTesting(APP_EXIT_CHILD,
                                           {std::to_string(kApps), "0", "--fail-on-lock-wait"}),
            0);
  for (int i = 0; i < kApps; ++i) {
    heartbeat::HeartbeatStorage storage(".exit-" + std::to_string(i), logger);
    EXPECT_EQ(std::filesystem::file_size(storage.storage_path()), 0u);
  }
}

}  // namespace
}  // namespace firebase
