#include "app/app_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec_text/message_text.h"

namespace sample_app {
namespace {

// The prefix the two channel names share, written out here rather than taken from the plugin's
// constants, so that a change of those constants fails the test.
constexpr char kCore[] = "dev.flutter.pigeon.firebase_core_platform_interface.FirebaseCoreHostApi.";

// Each message as "<channel> <value text>".
std::vector<std::string> Describe(const AppArguments& parsed) {
  std::vector<std::string> lines;
  for (const OutgoingMessage& message : parsed.messages) {
    lines.push_back(message.channel + " " +
                    codec_text::MessageText(message.bytes.data(), message.bytes.size()));
  }
  return lines;
}

TEST(AppArgumentsTest, WithoutSendsRunsTheStartUpSequenceWithTheGivenOptions) {
  AppArguments parsed;
  std::string error;
  ASSERT_TRUE(ParseAppArguments({"--api-key", "k", "--project-id", "p", "--database-url", "d"},
                                &parsed, &error))
      << error;
  EXPECT_FALSE(parsed.KeepsWindowOpen());
  EXPECT_FALSE(parsed.required_options_given);
  EXPECT_EQ(Describe(parsed),
            (std::vector<std::string>{
                std::string(kCore) + "initializeCore null",
                std::string(kCore) +
                    "initializeApp [\"__FIRAPP_DEFAULT\", CoreFirebaseOptions{api_key: \"k\", "
                    "app_id: \"\", messaging_sender_id: \"\", project_id: \"p\", database_url: "
                    "\"d\"}]",
                std::string(kCore) + "initializeCore null"}));
}

TEST(AppArgumentsTest, SendsReplaceTheStartUpSequenceInTheirOrder) {
  AppArguments parsed;
  std::string error;
  ASSERT_TRUE(ParseAppArguments(
      {"--stay", "--send-hex", "a", "0c 01 00", "--send", "b", "[int32(1), \"x\"]"}, &parsed,
      &error))
      << error;
  EXPECT_TRUE(parsed.KeepsWindowOpen());
  EXPECT_EQ(Describe(parsed), (std::vector<std::string>{"a [null]", "b [int32(1), \"x\"]"}));
  EXPECT_EQ(parsed.messages[0].bytes, (std::vector<uint8_t>{0x0c, 0x01, 0x00}));
}

TEST(AppArgumentsTest, HelpOrVersionInAnOptionsPlaceIsAllThatIsAsked) {
  using Request = AppArguments::Request;
  const std::pair<std::vector<std::string>, Request> cases[] = {
      {{"--help"}, Request::kHelp},
      {{"--version"}, Request::kVersion},
      {{"--stay", "--version", "--bogus"}, Request::kVersion},
      {{"--help", "--version"}, Request::kHelp},
      {{"-h"}, Request::kHelp},
      {{"--stay", "/?", "--bogus"}, Request::kHelp},
      // A value is not an option.
      {{"--api-key", "--help"}, Request::kRun},
      {{"--send", "--version", "null"}, Request::kRun},
  };
  for (const auto& [arguments, request] : cases) {
    SCOPED_TRACE(arguments.back());
    AppArguments parsed;
    std::string error;
    EXPECT_TRUE(ParseAppArguments(arguments, &parsed, &error)) << error;
    EXPECT_EQ(parsed.request, request);
  }
}

TEST(AppArgumentsTest, WindowStaysInADesktopStartUnlessClosedAndTheLastChoiceCounts) {
  const std::pair<std::vector<std::string>, bool> cases[] = {
      {{}, false},
      {{"--stay"}, true},
      {{"--close"}, false},
      {{"--stay", "--close"}, false},
      {{"--close", "--stay"}, true},
      {{"--desktop-start"}, true},
      {{"--desktop-start", "--close"}, false},
      {{"--desktop-start", "--close", "--stay"}, true},
  };
  for (const auto& [arguments, stays] : cases) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    AppArguments parsed;
    std::string error;
    ASSERT_TRUE(ParseAppArguments(arguments, &parsed, &error)) << error;
    EXPECT_EQ(parsed.KeepsWindowOpen(), stays);
  }
}

TEST(AppArgumentsTest, FilesOfTheRunAreKeptAsGiven) {
  AppArguments parsed;
  std::string error;
  ASSERT_TRUE(ParseAppArguments(
      {"--desktop-start", "--log-file", "C:\\logs\\t.log", "--heartbeat-folder", "", "--config-dir",
       "cfg dir", "--api-key", "k", "--app-id", "a", "--project-id", "p"},
      &parsed, &error))
      << error;
  EXPECT_TRUE(parsed.desktop_start);
  EXPECT_EQ(parsed.log_file, "C:\\logs\\t.log");
  EXPECT_EQ(parsed.heartbeat_folder, "");
  EXPECT_EQ(parsed.config_dir, "cfg dir");
  EXPECT_TRUE(parsed.required_options_given);
  EXPECT_EQ(parsed.messages.size(), 3u);
}

TEST(AppArgumentsTest, UsageFitsEightyColumnsAndNamesEveryOption) {
  std::string usage;
  for (const std::string& line : UsageLines()) {
    EXPECT_LE(line.size(), 80u) << line;
    usage += line + "\n";
  }
  for (const char* option : {"--help", "--version", "--config-dir", "--api-key", "--app-id",
                             "--project-id", "--messaging-sender-id", "--database-url",
                             "--storage-bucket", "--send", "--send-hex", "--stay", "--close"}) {
    const std::string name = option;
    const bool named = usage.find("[" + name + " ") != std::string::npos ||
                       usage.find("[" + name + "]") != std::string::npos ||
                       usage.find("| " + name + "]") != std::string::npos;
    EXPECT_TRUE(named) << option;
  }
}

TEST(AppArgumentsTest, RejectsBadArguments) {
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--bogus"}, "unknown argument --bogus"},
      {{"--api-key=AIzaSyExample-NotARealKey-0123456789"},
       "unknown argument --api-key=********6789"},
      {{"--api-key"}, "--api-key needs a value"},
      {{"--config-dir"}, "--config-dir needs a value"},
      {{"--send", "c"}, "--send needs a channel and a value"},
      {{"--send-hex", "c", "0"}, "--send-hex c: not hex digit pairs: 0"},
      {{"--send-hex", "c", "zz"}, "--send-hex c: not hex digit pairs: zz"},
      {{"--send", "c", "[1]"}, "--send c: at offset 1: unknown value '1'"},
  };
  for (const auto& [arguments, message] : cases) {
    SCOPED_TRACE(message);
    AppArguments parsed;
    std::string error;
    EXPECT_FALSE(ParseAppArguments(arguments, &parsed, &error));
    EXPECT_EQ(error, message);
  }
}

}  // namespace
}  // namespace sample_app
