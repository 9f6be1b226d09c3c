// The program end to end: the bundle's executable runs as a subprocess from a fresh folder, with
// its application-data folder in another, and the tests check what its user sees: the exit code,
// the application's printed exchanges (replies on standard output, diagnostics on standard
// error), --help and --version, the heartbeat file, the log file of a run without a console, and
// the channel trace of the run. The heartbeat file's content is decoded with flatc in
// end_to_end_flatc_test.cc.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <tavrolin_version.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "host/testing/end_to_end_fixture.h"
#include "host/testing/executable_run.h"
#include "plugins/substitute_plugin_list.h"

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
using ::testing::UnorderedElementsAre;

constexpr char kCoreChannelPrefix[] = "dev.flutter.pigeon.firebase_core_platform_interface.";

#ifdef _WIN32
constexpr char kSeparator[] = "\\";
#else
constexpr char kSeparator[] = "/";
#endif

// The log lines of `text` with their timestamps and line ends ("\r\n" on Windows, as its text
// streams write them) taken off; lines without a timestamp are kept whole, so that a comparison
// shows them.
std::vector<std::string> Untimed(const std::string& text) {
  static const std::regex kTimed(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z (.*))");
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
#ifdef _WIN32
    EXPECT_TRUE(!line.empty() && line.back() == '\r') << line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
#endif
    std::smatch match;
    lines.push_back(std::regex_match(line, match, kTimed) ? match[1].str() : line);
  }
  return lines;
}

// The lines one run wrote to a log file between its first and its last, which are checked: the
// first gives the version, the process, the command line (with `arguments`, quoted or not) and the
// working folder `folder`; the last the same process and `exit_code`.
std::vector<std::string> LinesOfTheRun(const std::vector<std::string>& logged,
                                       const std::vector<std::string>& arguments,
                                       const fs::path& folder, int exit_code) {
  static const std::regex kFirst(
      "INFO: Tavrolin ([^ ]+) started: process ([0-9]+); command line: (.*); working folder: (.*)");
  std::smatch first;
  if (logged.size() < 2 || !std::regex_match(logged.front(), first, kFirst)) {
    ADD_FAILURE() << "no first line: " << ::testing::PrintToString(logged);
    return logged;
  }
  EXPECT_EQ(first[1].str(), TAVROLIN_VERSION_STRING);
  std::string command_line = first[3].str();
  command_line.erase(std::remove(command_line.begin(), command_line.end(), '"'),
                     command_line.end());
  std::string program_and_arguments = TAVROLIN_EXECUTABLE_NAME;
  for (const std::string& argument : arguments) program_and_arguments += " " + argument;
  EXPECT_THAT(command_line, ::testing::EndsWith(program_and_arguments));
  std::error_code error;
  EXPECT_TRUE(fs::equivalent(fs::u8path(first[4].str()), folder, error)) << first[4].str();
  EXPECT_EQ(logged.back(), "INFO: Tavrolin process " + first[2].str() + " exits with code " +
                               std::to_string(exit_code));
  return std::vector<std::string>(logged.begin() + 1, logged.end() - 1);
}

// The plugins in the order the host registers them: by registrar name, bytewise, the Firebase
// core plugin among the substitutes.
const std::vector<std::string> kRegistrarNames = [] {
#define SUBSTITUTE_REGISTRAR_NAME(registrar_name, library) #registrar_name,
  std::vector<std::string> names = {
      TAVROLIN_FOR_EACH_SUBSTITUTE_PLUGIN(SUBSTITUTE_REGISTRAR_NAME) "FirebaseCorePluginCApi"};
#undef SUBSTITUTE_REGISTRAR_NAME
  std::sort(names.begin(), names.end());
  return names;
}();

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
  EXPECT_THAT(
      run.out,
      HasSubstr("INFO: Options of app __FIRAPP_DEFAULT completed from google-services.json\n"));
  EXPECT_THAT(run.out, HasSubstr("reply: [" + listed_app + "]\n"));
  EXPECT_THAT(run.out, HasSubstr("reply: [[" + listed_app + "]]\n"));
  EXPECT_THAT(run.err, IsEmpty());

  // The heartbeat file and the lock file its writers share, and nothing else, in the
  // application-data folder.
  const fs::path heartbeat_file = DefaultAppHeartbeatFile();
  EXPECT_THAT(DataFiles(),
              UnorderedElementsAre(heartbeat_file, fs::path(heartbeat_file) += ".lock"));
  EXPECT_GT(fs::file_size(heartbeat_file), 0u);
}

TEST_F(EndToEndTest, WithoutConfigurationOrOptionsTheAppIsNotCreated) {
  const RunResult run = Run({});
  EXPECT_EQ(run.exit_code, 3) << run.err;
  EXPECT_THAT(run.err,
              HasSubstr("error: invalid-options: Firebase app \"__FIRAPP_DEFAULT\" was not "
                        "created: required options still empty"));
  EXPECT_THAT(run.out, HasSubstr("reply: [[]]\n"));
  EXPECT_THAT(DataFiles(), IsEmpty());
}

TEST_F(EndToEndTest, EveryPluginRegistersInOrderAnswersAndIsDestroyed) {
  const std::string trace = (root_ / "trace.jsonl").u8string();
  std::vector<std::string> arguments;
  for (const std::string& name : kRegistrarNames) {
    if (name == "FirebaseCorePluginCApi") continue;
    arguments.insert(arguments.end(), {"--send-hex", "tavrolin.plugins/" + name, "00"});
  }
  const RunResult run = Run(arguments, {{"TAVROLIN_TRACE_CHANNELS", trace}});
  // Each substitute answers with an error.
  ASSERT_EQ(run.exit_code, 3) << run.err;

  std::vector<std::string> expected;
  for (const std::string& name : kRegistrarNames) expected.push_back(name + " requested");
  // Destroyed at shut-down, newest first.
  for (auto it = kRegistrarNames.rbegin(); it != kRegistrarNames.rend(); ++it) {
    expected.push_back(*it + " destroyed");
  }
  EXPECT_THAT(RegistrarEvents(ReadFile(trace)), ElementsAreArray(expected));
  for (const std::string& name : kRegistrarNames) {
    if (name == "FirebaseCorePluginCApi") continue;
    EXPECT_THAT(run.out, HasSubstr("send tavrolin.plugins/" + name + ": null\n"));
    EXPECT_THAT(run.err,
                HasSubstr("error: unavailable: " + name + " is not available in this build\n"));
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
  // The module's path as the system writes it, and the system's reason.
  EXPECT_THAT(run.err, HasSubstr(std::string(kSeparator) + "bundle" + kSeparator + "data" +
                                 kSeparator + "app.so\": "));
  EXPECT_THAT(run.err, HasSubstr("Failed to create view controller.\n"));
  // Then what that means to the user, and what to do.
  constexpr char kExplained[] =
      "Tavrolin could not start: its engine could not show the application in the window (the "
      "lines above say why). Reinstall Tavrolin if files beside tavrolin.exe, such as "
      "data\\app.so, are missing or damaged.";
  EXPECT_THAT(run.err, ::testing::EndsWith(std::string(kExplained) + "\n"));
  EXPECT_THAT(run.out, IsEmpty());
  // Without a console the failure is in the log file too.
  const std::vector<std::string> logged =
      LinesOfTheRun(Untimed(ReadFile(LogFile().u8string())), {}, work_, 1);
  ASSERT_EQ(logged.size(), 3u) << ReadFile(LogFile().u8string());
  EXPECT_EQ(logged[2], std::string("ERROR: ") + kExplained);
  EXPECT_THAT(logged[0],
              AllOf(::testing::StartsWith("ERROR: Failed to load the application module \""),
                    HasSubstr("app.so\": ")));
  EXPECT_EQ(logged[1], "ERROR: Failed to create view controller.");
}

TEST_F(EndToEndTest, ConfigDirNamesTheFolderOfTheConfigurationFile) {
  // The work folder holds no configuration; the example folder, named without a separator at its
  // end, does.
  const RunResult run = Run({"--config-dir", TAVROLIN_EXAMPLE_DIR});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // The folder as given, then the separator the platform uses.
  EXPECT_THAT(run.out, HasSubstr(std::string("INFO: Options of app __FIRAPP_DEFAULT completed "
                                             "from " TAVROLIN_EXAMPLE_DIR) +
                                 kSeparator + "google-services.json\n"));
  EXPECT_THAT(run.out, HasSubstr("project_id: \"tavrolin-example\""));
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
    EXPECT_EQ(run.exit_code, 3) << c.name << ": " << run.err;
    EXPECT_THAT(run.out, HasSubstr("send " + channel)) << c.name;
    // After the codec's own lines about the message.
    EXPECT_THAT("\n" + run.err, HasSubstr("\nerror: ")) << c.name << ": " << run.err;
  }
}

// What the codec writes about a message it cannot read, in the app as it prints the message and
// in the plugin's client layer as it decodes it, reaches the log file of a run without a console
// as errors among the app's lines, and standard error unchanged.
TEST_F(EndToEndTest, CodecLinesAboutAMessageReachTheLogFile) {
  const std::string channel = std::string(kCoreChannelPrefix) + "FirebaseCoreHostApi.initializeApp";
  const std::vector<std::string> arguments = {"--send-hex", channel, "0c02ff"};
  const RunResult run = Run(arguments);
  EXPECT_EQ(run.exit_code, 3) << run.err;
  const std::string unknown_type = "Unknown type in StandardCodecSerializer::ReadValueOfType: 255";
  const std::string invalid_read = "Invalid read in StandardCodecByteStreamReader";
  // The app's two lines, the plugin's two, then the app's about the error reply.
  const std::string codec_lines = unknown_type + "\n" + invalid_read + "\n";
  EXPECT_THAT(run.err, ::testing::StartsWith(codec_lines + codec_lines + "error: "));
  std::vector<std::string> logged =
      LinesOfTheRun(Untimed(ReadFile(LogFile().u8string())), arguments, work_, 3);
  ASSERT_FALSE(logged.empty());
  EXPECT_THAT(logged.back(), ::testing::StartsWith("ERROR: error: "));
  logged.pop_back();
  EXPECT_EQ(logged, (std::vector<std::string>{"ERROR: " + unknown_type, "ERROR: " + invalid_read,
                                              "INFO: send " + channel + ": [null, null]",
                                              "ERROR: " + unknown_type, "ERROR: " + invalid_read}));
}

TEST_F(EndToEndTest, CommandLineAndRepliesGiveTheExitCode) {
  const std::string initialize_core =
      std::string(kCoreChannelPrefix) + "FirebaseCoreHostApi.initializeCore";
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    int exit_code;
    std::vector<std::string> out_has;  // Nothing on standard output when empty.
    std::vector<std::string> err_has;  // Nothing on standard error when empty.
  } cases[] = {
      {"help",
       {"--help"},
       0,
       {"usage: tavrolin ", "\nOptions:\n", "  --send CHANNEL VALUE", "\nEnvironment:\n",
        "TAVROLIN_TRACE_CHANNELS", "TAVROLIN_LOG_FILE", "XDG_DATA_HOME", "LOCALAPPDATA",
        "\nFiles:\n", "google-services-desktop.json, else google-services.json",
        "firebase-heartbeat/heartbeats-", "Tavrolin/logs/tavrolin.log", "\nExit codes:\n",
        "  1  the start failed: ", "  2  the command line could not be read\n",
        "  3  a reply was an error, or a channel had no handler\n"},
       {}},
      {"version",
       {"--version"},
       0,
       {"Tavrolin application " TAVROLIN_VERSION_STRING "\n",
        "Tavrolin host " TAVROLIN_VERSION_STRING "\n", "Engine module interface version 3\n",
        "Firebase user agent flutter-fire-core/4.6.0 "},
       {}},
      {"bad argument",
       {"--api-key", "k", "--bogus"},
       2,
       {},
       {"bad argument: unknown argument --bogus\nusage: tavrolin [--help] [--version] "}},
      {"help by -h", {"-h"}, 0, {"usage: tavrolin ", "\nOptions:\n"}, {}},
      {"help by /?", {"/?"}, 0, {"usage: tavrolin ", "\nOptions:\n"}, {}},
      {"success", {"--send", initialize_core, "null"}, 0, {"reply: [[]]\n"}, {}},
      {"no handler",
       {"--send", "nobody", "null"},
       3,
       {"send nobody: null\n"},
       {"no reply: nothing handles nobody\n"}},
      {"error reply",
       {"--send", initialize_core, "null", "--send-hex", "tavrolin.plugins/PrintingPlugin", "00"},
       3,
       {"reply: [[]]\n"},
       {"error: unavailable: PrintingPlugin is not available in this build\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult run = Run(c.arguments);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
    if (c.out_has.empty()) {
      EXPECT_THAT(run.out, IsEmpty());
    }
    for (const std::string& text : c.out_has) EXPECT_THAT(run.out, HasSubstr(text));
    if (c.err_has.empty()) {
      EXPECT_THAT(run.err, IsEmpty());
    }
    for (const std::string& text : c.err_has) EXPECT_THAT(run.err, HasSubstr(text));
  }
}

TEST_F(EndToEndTest, RunWithoutAConsoleWritesTheLogFile) {
  PlaceExampleConfiguration();
  const std::string chosen = (root_ / "chosen" / "run.log").u8string();
  const struct {
    const char* name;
    std::map<std::string, std::string> environment;
    std::string log_file;  // None when empty.
  } cases[] = {
      {"by default", {}, LogFile().u8string()},
      {"where TAVROLIN_LOG_FILE says", {{"TAVROLIN_LOG_FILE", chosen}}, chosen},
      {"not when TAVROLIN_LOG_FILE is empty", {{"TAVROLIN_LOG_FILE", ""}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(LogFile().parent_path());
    fs::remove_all(root_ / "chosen");
    const RunResult run = Run({"--send", "nobody", "null"}, c.environment);
    EXPECT_EQ(run.exit_code, 3) << run.err;
    EXPECT_EQ(fs::exists(LogFile()), c.log_file == LogFile().u8string());
    if (c.log_file.empty()) continue;
    // Between the run's first and last line, the module's lines with their levels, the
    // diagnostics as errors.
    EXPECT_EQ(LinesOfTheRun(Untimed(ReadFile(c.log_file)), {"--send", "nobody", "null"}, work_, 3),
              (std::vector<std::string>{"INFO: send nobody: null",
                                        "ERROR: no reply: nothing handles nobody"}));
  }
  // The app core's log lines join them.
  fs::remove_all(LogFile().parent_path());
  ASSERT_EQ(Run({}).exit_code, 0);
  EXPECT_THAT(Untimed(ReadFile(LogFile().u8string())),
              ::testing::Contains(
                  "INFO: Options of app __FIRAPP_DEFAULT completed from google-services.json"));
}

TEST_F(EndToEndTest, LogFileShowsTheApiKeyOnTheCommandLineMasked) {
  const std::string key = "AIzaSyExample-NotARealKey-0123456789";
  const RunResult run = Run({"--api-key", key, "--send", "nobody", "null"});
  EXPECT_EQ(run.exit_code, 3) << run.err;
  const std::string logged = ReadFile(LogFile().u8string());
  EXPECT_THAT(logged, Not(HasSubstr(key)));
  EXPECT_EQ(LinesOfTheRun(Untimed(logged),
                          {"--api-key", "********6789", "--send", "nobody", "null"}, work_, 3),
            (std::vector<std::string>{"INFO: send nobody: null",
                                      "ERROR: no reply: nothing handles nobody"}));
}

TEST_F(EndToEndTest, AJoinedApiKeyIsRefusedWithoutGivingTheKeyAway) {
  const std::string key = "AIzaSyExample-NotARealKey-0123456789";
  const RunResult run = Run({"--api-key=" + key});
  EXPECT_EQ(run.exit_code, 2) << run.err;
  EXPECT_THAT(run.err, HasSubstr("unknown argument --api-key=********6789"));
  EXPECT_THAT(run.err + run.out, Not(HasSubstr(key)));
  EXPECT_THAT(ReadFile(LogFile().u8string()), Not(HasSubstr(key)));
}

TEST_F(EndToEndTest, LogFileIsRotatedAtOneMebibyteKeepingThree) {
  fs::create_directories(LogFile().parent_path());
  fs::path first = LogFile();
  first += ".1";
  fs::path second = LogFile();
  second += ".2";
  // Full but for a few bytes: the run's first line starts a new file.
  const std::string full(1024 * 1024 - 10, 'x');
  std::ofstream(LogFile(), std::ios::binary) << full;
  std::ofstream(first, std::ios::binary) << "older\n";
  std::ofstream(second, std::ios::binary) << "oldest\n";
  const RunResult run = Run({"--send", "nobody", "null"});
  EXPECT_EQ(run.exit_code, 3) << run.err;
  EXPECT_EQ(ReadFile(second.u8string()), "older\n");
  EXPECT_EQ(ReadFile(first.u8string()), full);
  EXPECT_EQ(LinesOfTheRun(Untimed(ReadFile(LogFile().u8string())), {"--send", "nobody", "null"},
                          work_, 3),
            (std::vector<std::string>{"INFO: send nobody: null",
                                      "ERROR: no reply: nothing handles nobody"}));
  fs::path third = LogFile();
  third += ".3";
  EXPECT_FALSE(fs::exists(third));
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
