// Test fixture of the end-to-end tests (end_to_end_test.cc, and on Linux
// end_to_end_flatc_test.cc): the bundle's executable runs as a subprocess from a fresh folder,
// with its application-data folder in another, both removed afterwards. Test thread only;
// failures are test failures.
#ifndef HOST_TESTING_END_TO_END_FIXTURE_H_
#define HOST_TESTING_END_TO_END_FIXTURE_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/testing/data_home.h"
#include "base/testing/temp_folder.h"
#include "host/testing/executable_run.h"

namespace host_testing {

class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(root_folder_.path().empty());
    root_ = std::filesystem::u8path(root_folder_.path());
    work_ = root_ / "work";
    data_home_ = root_ / "data_home";
    std::filesystem::create_directories(work_);
    std::filesystem::create_directories(data_home_);
  }

  // Runs `executable` (the bundle's by default) from the work folder.
  RunResult Run(const std::vector<std::string>& arguments,
                std::map<std::string, std::string> environment = {},
                const std::string& executable = TAVROLIN_BUNDLE_DIR "/" TAVROLIN_EXECUTABLE_NAME) {
    EXPECT_TRUE(tavrolin::AddDataHomeForTesting(data_home_.u8string(), &environment));
    environment.emplace("TAVROLIN_TRACE_CHANNELS", "");
    return RunExecutable(executable, arguments, environment, work_.u8string());
  }

  void PlaceExampleConfiguration() {
    std::filesystem::copy_file(TAVROLIN_EXAMPLE_DIR "/google-services.json",
                               work_ / "google-services.json");
  }

  // Every file below the application-data folder but the log files (the runs have no console).
  std::vector<std::filesystem::path> DataFiles() const {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data_home_)) {
      if (entry.is_regular_file() && entry.path().parent_path() != LogFile().parent_path()) {
        files.push_back(entry.path());
      }
    }
    return files;
  }

  // The log file a run without a console writes by default.
  std::filesystem::path LogFile() const {
    return data_home_ / "Tavrolin" / "logs" / "tavrolin.log";
  }

  // The heartbeat file of the default app, once a run has written it.
  std::filesystem::path DefaultAppHeartbeatFile() const {
    return data_home_ / "firebase-heartbeat" / "heartbeats-__FIRAPP_DEFAULT";
  }

  std::filesystem::path root_;
  std::filesystem::path work_;
  std::filesystem::path data_home_;

 private:
  tavrolin::TempFolder root_folder_;
};

}  // namespace host_testing

#endif  // HOST_TESTING_END_TO_END_FIXTURE_H_
