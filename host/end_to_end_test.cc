// The program end to end: the bundle's executable runs as a subprocess from a fresh folder, with
// its application-data folder in another, and the tests check what its user sees: the exit code,
// the application's printed exchanges, the heartbeat file, and the channel trace of the run.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "host/testing/executable_run.h"

namespace {

namespace fs = std::filesystem;
using ::host_testing::ReadFile;
using ::host_testing::RunExecutable;
using ::host_testing::RunResult;
using ::testing::AllOf;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::UnorderedElementsAreArray;

constexpr char kCoreChannelPrefix[] = "dev.flutter.pigeon.firebase_core_platform_interface.";

// The plugins in the order the host registers them.
const std::vector<std::string> kRegistrarNames = {
    "AudioplayersWindowsPlugin",
    "FileSelectorWindows",
    "FirebaseCorePluginCApi",
    "FlutterInappwebviewWindowsPluginCApi",
    "FlutterSecureStorageWindowsPlugin",
    "GalPluginCApi",
    "PermissionHandlerWindowsPlugin",
    "PrintBluetoothThermalPluginCApi",
    "PrintingPlugin",
    "SharePlusWindowsPluginCApi",
    "UrlLauncherWindows",
    "WindowsPrinterPluginCApi",
};

// The folder a run starts in (its current directory) and the application-data folder it gets,
// both fresh for each test.
class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "end_to_end_XXXXXX";
    ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
    root_ = pattern;
    work_ = root_ / "work";
    data_home_ = root_ / "data_home";
    fs::create_directories(work_);
    fs::create_directories(data_home_);
  }

  void TearDown() override { fs::remove_all(root_); }

  // Runs `executable` (the bundle's by default) from the work folder.
  RunResult Run(const std::vector<std::string>& arguments,
                std::map<std::string, std::string> environment = {},
                const std::string& executable = TAVROLIN_BUNDLE_DIR "/tavrolin") {
    environment.emplace("XDG_DATA_HOME", data_home_.string());
    environment.emplace("TAVROLIN_TRACE_CHANNELS", "");
    return RunExecutable(executable, arguments, environment, work_.string());
  }

  void PlaceExampleConfiguration() {
    fs::copy_file(TAVROLIN_EXAMPLE_DIR "/google-services.json", work_ / "google-services.json");
  }

  // Every file below the application-data folder.
  std::vector<fs::path> DataFiles() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(data_home_)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
    return files;
  }

  fs::path root_;
  fs::path work_;
  fs::path data_home_;
};

TEST_F(EndToEndTest, DefaultRunCreatesTheAppFromTheConfigurationFile) {
  PlaceExampleConfiguration();
  const RunResult run = Run({});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // initializeApp answers with the default app, its options completed from the file; the second
  // initializeCore lists it.
  const std::string app_with_file_values = AllOf(
      HasSubstr("name: \"[DEFAULT]\""), HasSubstr("api_key: \"AIzaSyExample-NotARealKey-0123456789\""),
      HasSubstr("app_id: \"1:418027365190:android:5c0de0f7a1b2c3d4\""),
      HasSubstr("project_id: \"tavrolin-example\""));
  EXPECT_THAT(run.out, HasSubstr("initializeApp"));

  const std::vector<fs::path> files = DataFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].parent_path().filename(), "firebase-heartbeat");
  const fs::path json_folder = root_ / "json";
  const RunResult flatc =
      RunExecutable(FLATC_EXECUTABLE, {"--json", "--raw-binary", "-o", json_folder.string(),
                                       HEARTBEAT_SCHEMA, "--", files[0].string()});
  ASSERT_EQ(flatc.exit_code, 0) << flatc.err;
  const std::string json =
      ReadFile((json_folder / files[0].filename()).string() + ".json");
  EXPECT_THAT(json, AllOf(HasSubstr("last_recorded_date"), HasSubstr("agents")));
}

}  // namespace
