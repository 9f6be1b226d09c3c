// The program end to end: the bundle's executable runs as a subprocess from a fresh folder, with
// its application-data folder in another, and the tests check what its user sees: the exit code,
// the application's printed exchanges, the heartbeat file, and the channel trace of the run. The
// heartbeat file's content is decoded with flatc in end_to_end_flatc_test.cc.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "host/testing/end_to_end_fixture.h"
#include "host/testing/executable_run.h"

namespace {

namespace fs = std::filesystem;
using ::host_testing::EndToEndTest;
using ::host_testing::ReadFile;
using ::host_testing::RunExecutable;
using ::host_testing::RunResult;
using ::testing::AllOf;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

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

// The trace's lines for registrars, in order: "<name> <event>".
std::vector<std::string> RegistrarEvents(const std::string& trace) {
  static const std::regex kRegistrarLine(
      R"re(\{"time_us":[0-9]+,"registrar":"([^"\\]*)","event":"(requested|destroyed)"\})re");
  std::vector<std::string> events;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (std::regex_match(line, match, kRegistrarLine)) {
      events.push_back(match[1].str() + " " + match[2].str());
    }
  }
  return events;
}

TEST_F(EndToEndTest, DefaultRunCreatesTheAppFromTheConfigurationFile) {
  PlaceExampleConfiguration();
  const RunResult run = Run({});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The default app, created with the file's values, in initializeApp's reply and in the list
  // the second initializeCore gives.
  const std::string listed_app =
      "CoreInitializeResponse{name: \"__FIRAPP_DEFAULT\", options: CoreFirebaseOptions{"
      "api_key: \"AIzaSyExample-NotARealKey-0123456789\", "
      "app_id: \"1:418027365190:android:5c0de0f7a1b2c3d4\", messaging_sender_id: \"\", "
      "project_id: \"tavrolin-example\"}}";
  EXPECT_THAT(run.out, HasSubstr("FirebaseCoreHostApi.initializeApp: "));
  EXPECT_THAT(run.out, HasSubstr("reply: [" + listed_app + "]\n"));
  EXPECT_THAT(run.out, HasSubstr("reply: [[" + listed_app + "]]\n"));

  // The heartbeat file, and nothing else, in the application-data folder.
  const std::vector<fs::path> files = DataFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0], DefaultAppHeartbeatFile());
  EXPECT_GT(fs::file_size(files[0]), 0u);
}

TEST_F(EndToEndTest, WithoutConfigurationOrOptionsTheAppIsNotCreated) {
  const RunResult run = Run({});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_THAT(run.out,
              HasSubstr("error: invalid-options: Firebase app \"__FIRAPP_DEFAULT\" was not "
                        "created: required options still empty"));
  EXPECT_THAT(run.out, HasSubstr("reply: [[]]\n"));
  EXPECT_THAT(DataFiles(), IsEmpty());
}

TEST_F(EndToEndTest, TwelvePluginsRegisterInOrderAnswerAndAreDestroyed) {
  const std::string trace = (root_ / "trace.jsonl").u8string();
  std::vector<std::string> arguments;
  for (const std::string& name : kRegistrarNames) {
    if (name == "FirebaseCorePluginCApi") continue;
    arguments.insert(arguments.end(), {"--send-hex", "tavrolin.plugins/" + name, "00"});
  }
  const RunResult run = Run(arguments, {{"TAVROLIN_TRACE_CHANNELS", trace}});
  ASSERT_EQ(run.exit_code, 0) << run.err;

  std::vector<std::string> expected;
  for (const std::string& name : kRegistrarNames) expected.push_back(name + " requested");
  // Destroyed at shut-down, newest first.
  for (auto it = kRegistrarNames.rbegin(); it != kRegistrarNames.rend(); ++it) {
    expected.push_back(*it + " destroyed");
  }
  EXPECT_THAT(RegistrarEvents(ReadFile(trace)), ElementsAreArray(expected));
  for (const std::string& name : kRegistrarNames) {
    if (name == "FirebaseCorePluginCApi") continue;
    EXPECT_THAT(run.out,
                HasSubstr("send tavrolin.plugins/" + name + ": null\nerror: unavailable: " + name +
                          " is not available in this build\n"));
  }
}

TEST_F(EndToEndTest, MissingApplicationModuleExitsWithOne) {
  // A copy of the bundle without data/app.so, which also shows that the bundle runs from
  // another folder.
  const fs::path bundle = root_ / "bundle";
  fs::copy(TAVROLIN_BUNDLE_DIR, bundle, fs::copy_options::recursive);
  ASSERT_TRUE(fs::remove(bundle / "data" / "app.so"));
  const RunResult run = Run({}, {}, (bundle / TAVROLIN_EXECUTABLE_NAME).u8string());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_THAT(run.err, HasSubstr("Failed to create view controller.\n"));
}

TEST_F(EndToEndTest, MalformedMessageOnACoreChannelGetsAnErrorReply) {
  const std::string channel = std::string(kCoreChannelPrefix) + "FirebaseCoreHostApi.initializeApp";
  const struct {
    const char* name;
    const char* hex;
  } cases[] = {
      {"unknown type tag", "0c02ff"},
      {"list too short", "0c0107"},
      {"truncated string", "0c02070a61"},
      {"not a list", "07036162"},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    const RunResult run = Run({"--send-hex", channel, c.hex});
    EXPECT_EQ(run.exit_code, 0) << c.name << ": " << run.err;
    EXPECT_THAT(run.out, HasSubstr("send " + channel)) << c.name;
    EXPECT_THAT(run.out, HasSubstr("\nerror: ")) << c.name << ": " << run.out;
  }
}

TEST_F(EndToEndTest, TraceOfARunDecodes) {
  PlaceExampleConfiguration();
  const std::string trace = (root_ / "trace.jsonl").u8string();
  const RunResult run = Run({}, {{"TAVROLIN_TRACE_CHANNELS", trace}});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const RunResult decoded = RunExecutable(CODEC_TOOL_EXECUTABLE, {"trace", trace});
  EXPECT_EQ(decoded.exit_code, 0) << decoded.err;
  EXPECT_THAT(decoded.err, IsEmpty());
  EXPECT_THAT(decoded.out,
              AllOf(HasSubstr("registrar FirebaseCorePluginCApi requested\n"),
                    HasSubstr("to_platform " + std::string(kCoreChannelPrefix) +
                              "FirebaseCoreHostApi.initializeApp ("),
                    HasSubstr("CoreFirebaseOptions{api_key: \"\", app_id: \"\""),
                    HasSubstr("reply after "), HasSubstr("project_id: \"tavrolin-example\"}}]\n"),
                    HasSubstr("registrar FirebaseCorePluginCApi destroyed\n")));
  EXPECT_THAT(decoded.out, Not(HasSubstr("no reply")));
}

}  // namespace
