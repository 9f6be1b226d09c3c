// A process that ends while its apps' heartbeats are being recorded ends cleanly, and every
// heartbeat file holds either nothing yet (just created) or a complete record.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "firebase_app/heartbeat/date_provider.h"
#include "firebase_app/heartbeat/heartbeat_storage.h"
#include "firebase_app/testing/data_home.h"
#include "firebase_app/testing/log_recorder.h"
#include "firebase_app/testing/run_program.h"
#include "firebase_app/testing/temp_folder.h"

namespace firebase {
namespace {

constexpr int kApps = 4;
constexpr int kRuns = 12;

TEST(AppExitTest, ExitDuringRecordingIsClean) {
  LogRecorder log;
  Logger logger(&SystemLogger::Get());
  const std::string saved_home = DataHomeForTesting();
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE(run);
    TempFolder home;
    ASSERT_TRUE(SetDataHomeForTesting(home.path()));
    // Exits from at once to a few milliseconds after the apps were created.
    EXPECT_EQ(
        RunProgramForTesting(APP_EXIT_CHILD, {std::to_string(kApps), std::to_string(run * 400)}),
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
  ASSERT_TRUE(SetDataHomeForTesting(saved_home));
}

}  // namespace
}  // namespace firebase
