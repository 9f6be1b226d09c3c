// A process that ends while its apps' heartbeats are being recorded ends cleanly, and every
// heartbeat file holds either nothing yet (just created) or a complete record.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "firebase_app/heartbeat/date_provider.h"
#include "firebase_app/heartbeat/heartbeat_storage.h"
#include "firebase_app/testing/log_recorder.h"
#include "firebase_app/testing/temp_folder.h"

namespace firebase {
namespace {

constexpr int kApps = 4;
constexpr int kRuns = 12;

TEST(AppExitTest, ExitDuringRecordingIsClean) {
  LogRecorder log;
  Logger logger(&SystemLogger::Get());
  const std::string saved_home = getenv("XDG_DATA_HOME");
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE(run);
    TempFolder home;
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    // Exits from at once to a few milliseconds after the apps were created.
    const std::string command = std::string("timeout 60 ") + APP_EXIT_CHILD + " " +
                                std::to_string(kApps) + " " + std::to_string(run * 400);
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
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
  setenv("XDG_DATA_HOME", saved_home.c_str(), 1);
}

}  // namespace
}  // namespace firebase
