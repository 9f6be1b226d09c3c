// The sample application module in the real engine, with platform-side handlers standing in for
// the Firebase core plugin.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/app_arguments.h"
#include "base/testing/temp_folder.h"
#include "client_wrapper/objects/flutter_view_controller.h"
#include "client_wrapper/objects/testing/engine_test_support.h"
#include "codec_text/message_text.h"
#include "win32/headless_inspection.h"

namespace sample_app {
namespace {

using flutter::testing::Bytes;
namespace fs = std::filesystem;

constexpr char kCore[] = "dev.flutter.pigeon.firebase_core_platform_interface.FirebaseCoreHostApi.";
constexpr char kOptions[] =
    "CoreFirebaseOptions{api_key: \"k\", app_id: \"a\", messaging_sender_id: \"\", "
    "project_id: \"p\"}";

Bytes Encode(const std::string& text) {
  Bytes bytes;
  std::string error;
  EXPECT_TRUE(codec_text::MessageFromText(text, &bytes, &error)) << error;
  return bytes;
}

std::string Channel(const char* operation) { return std::string(kCore) + operation; }

// `text` as a string of the codec tool's text form.
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// The module's codec and record forms are process-wide objects that live until exit. The engine
// unloads the module at shut-down, which would strand them; a reference of the test's own keeps
// the module loaded, as it would be until the process ends.
class ModuleKeptLoaded : public ::testing::Environment {
 public:
  void SetUp() override { module_ = LoadLibraryA(SAMPLE_APP_PATH); }

 private:
  HMODULE module_ = nullptr;
};
const auto* const kModuleKeptLoaded = ::testing::AddGlobalTestEnvironment(new ModuleKeptLoaded());

// Runs the module with `arguments` under a top-level window, shown after the first frame as the
// host's is, with each channel of `replies` answered by its replies in turn: until the module
// closes the window or, with "--stay" or in a desktop start, until the view has painted the
// module's frame.
class SampleAppRun {
 public:
  SampleAppRun(std::vector<std::string> arguments,
               std::map<std::string, std::vector<std::string>> replies)
      : replies_(std::move(replies)) {
    const auto given = [&arguments](const char* flag) {
      return std::find(arguments.begin(), arguments.end(), flag) != arguments.end();
    };
    // The module's choice, as its arguments make it (the last of --stay and --close counts).
    const bool stay = (given("--stay") || given("--desktop-start")) && !given("--close");
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = &DefWindowProcW;
    window_class.lpszClassName = L"SampleAppTestTopLevel";
    RegisterClassW(&window_class);
    top_level_ = CreateWindowExW(0, L"SampleAppTestTopLevel", L"Top", WS_OVERLAPPEDWINDOW, 0, 0,
                                 800, 600, nullptr, nullptr, nullptr, nullptr);

    flutter::ProjectDescription project;
    const std::string path = SAMPLE_APP_PATH;
    project.aot_library_path = std::wstring(path.begin(), path.end());
    project.entry_point_arguments = std::move(arguments);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    controller_ = std::make_unique<flutter::FlutterViewController>(320, 240, project);
    if (controller_->GetView() == nullptr) return;
    HWND view = controller_->GetView()->GetHWND();
    SetParent(view, top_level_);
    controller_->GetEngine()->SetNextFrameCallback([this] { ShowWindow(top_level_, SW_SHOW); });
    for (auto& [channel, channel_replies] : replies_) {
      controller_->GetEngine()->GetMessenger()->SetMessageHandler(
          channel, [this, &channel = channel](const uint8_t* message, size_t size,
                                              const flutter::BinaryReply& reply) {
            received_.push_back(channel + " " + codec_text::MessageText(message, size));
            std::vector<std::string>& queue = replies_[channel];
            const Bytes bytes = Encode(queue.front());
            if (queue.size() > 1) queue.erase(queue.begin());
            reply(bytes.data(), bytes.size());
          });
    }
    flutter::testing::PumpMessagesUntil([this, stay, view] {
      return stay ? win32::PaintedContent(view).paint_count > 0 : !IsWindow(top_level_);
    });
    closed_ = !IsWindow(top_level_);
    painting_ = win32::PaintedContent(view);
  }

  ~SampleAppRun() {
    if (IsWindow(top_level_)) DestroyWindow(top_level_);
    UnregisterClassW(L"SampleAppTestTopLevel", nullptr);
  }

  // Shuts the engine down and returns the module's output lines; its error lines are kept for
  // error_lines().
  std::vector<std::string> Finish() {
    controller_.reset();
    error_lines_ = Lines(::testing::internal::GetCapturedStderr());
    return Lines(::testing::internal::GetCapturedStdout());
  }
  const std::vector<std::string>& error_lines() const { return error_lines_; }

  bool closed() const { return closed_; }
  const std::vector<std::string>& received() const { return received_; }
  // What the view showed when the run ended (with "--stay": the module's status); empty lines
  // paint no text.
  COLORREF background() const { return painting_.background; }
  std::vector<std::string> painted_lines() const {
    std::vector<std::string> lines;
    for (const win32::PaintedText& text : painting_.texts) lines.push_back(text.text);
    return lines;
  }

 private:
  std::map<std::string, std::vector<std::string>> replies_;
  HWND top_level_ = nullptr;
  std::unique_ptr<flutter::FlutterViewController> controller_;
  static std::vector<std::string> Lines(const std::string& output) {
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos;
         start = end + 1) {
      lines.push_back(output.substr(start, end - start));
    }
    return lines;
  }

  std::vector<std::string> received_;
  std::vector<std::string> error_lines_;
  bool closed_ = false;
  win32::WindowPainting painting_;
};

TEST(SampleAppTest, StartUpCreatesTheDefaultAppListsTheAppsAndClosesTheWindow) {
  const std::string response =
      std::string("CoreInitializeResponse{name: \"__FIRAPP_DEFAULT\", options: ") + kOptions + "}";
  SampleAppRun run({"--api-key", "k", "--app-id", "a", "--project-id", "p"},
                   {{Channel("initializeCore"), {"[[]]", "[[" + response + "]]"}},
                    {Channel("initializeApp"), {"[" + response + "]"}}});
  EXPECT_TRUE(run.closed());
  const std::string initialize_app =
      Channel("initializeApp") + ": [\"__FIRAPP_DEFAULT\", " + kOptions + "]";
  EXPECT_EQ(run.Finish(), (std::vector<std::string>{
                              "send " + Channel("initializeCore") + ": null",
                              "reply: [[]]",
                              "send " + initialize_app,
                              "reply: [" + response + "]",
                              "send " + Channel("initializeCore") + ": null",
                              "reply: [[" + response + "]]",
                          }));
  EXPECT_EQ(run.received(),
            (std::vector<std::string>{
                Channel("initializeCore") + " null",
                Channel("initializeApp") + " [\"__FIRAPP_DEFAULT\", " + kOptions + "]",
                Channel("initializeCore") + " null",
            }));
}

TEST(SampleAppTest, SendsPrintErrorsAndMissingHandlersPlainly) {
  // 0c 02 03: a list of two whose int32 is cut short; the codec reads what it can.
  SampleAppRun run({"--send-hex", Channel("initializeApp"), "0c0203", "--send", "nobody", "null",
                    "--send", "echo", "{\"k\": int64(5)}"},
                   {{Channel("initializeApp"), {"[\"bad variant access\", \"Error\", null]"}},
                    {"echo", {"[\"c\", \"m\", [true]]", "[int32(1)]"}}});
  EXPECT_TRUE(run.closed());
  EXPECT_EQ(run.Finish(), (std::vector<std::string>{
                              "send " + Channel("initializeApp") + ": [int32(0), null]",
                              "send nobody: null",
                              "send echo: {\"k\": int64(5)}",
                          }));
  // After the codec's own lines about the message cut short.
  const std::vector<std::string>& errors = run.error_lines();
  ASSERT_GE(errors.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(errors.end() - 3, errors.end()),
            (std::vector<std::string>{
                "error: bad variant access: Error",
                "no reply: nothing handles nobody",
                "error: c: m, details: [true]",
            }));
}

TEST(SampleAppTest, StaysOpenShowingTheAppsItGot) {
  const std::string response =
      std::string("CoreInitializeResponse{name: \"__FIRAPP_DEFAULT\", options: ") + kOptions + "}";
  SampleAppRun run({"--api-key", "k", "--app-id", "a", "--project-id", "p", "--stay"},
                   {{Channel("initializeCore"), {"[[]]", "[[" + response + "]]"}},
                    {Channel("initializeApp"), {"[" + response + "]"}}});
  run.Finish();
  EXPECT_FALSE(run.closed());
  EXPECT_EQ(run.painted_lines(),
            (std::vector<std::string>{"Tavrolin sample application", "Firebase apps: 1",
                                      "App __FIRAPP_DEFAULT, project p"}));
  EXPECT_EQ(run.background(), RGB(0x1F, 0x2A, 0x36));
}

TEST(SampleAppTest, StaysOpenShowingTheErrorItGot) {
  const std::string message =
      "Firebase app \"__FIRAPP_DEFAULT\" was not created: required options still empty: app_id, "
      "api_key, project_id. Configuration files looked for: "
      "/home/user/google-services-desktop.json "
      "(no such file), /home/user/google-services.json (no such file). Pass these options to "
      "initializeApp or provide them in one of those files.";
  SampleAppRun run({"--stay"}, {{Channel("initializeCore"), {"[[]]"}},
                                {Channel("initializeApp"),
                                 {"[\"invalid-options\", " + Quoted(message) + ", null]"}}});
  run.Finish();
  EXPECT_FALSE(run.closed());
  const std::vector<std::string> lines = run.painted_lines();
  ASSERT_GT(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Tavrolin sample application");
  // The error's lines, wrapped, give back its code and message.
  std::string shown = lines[1];
  for (size_t i = 2; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 100u);
    shown += " " + lines[i].substr(lines[i].find_first_not_of(' '));
  }
  EXPECT_EQ(shown, "Error invalid-options: " + message);
  EXPECT_EQ(run.background(), RGB(0x6B, 0x1F, 0x1F));
}

TEST(SampleAppTest, BadArgumentsArePrintedAndNothingIsSent) {
  SampleAppRun run({"--send", "x"}, {});
  EXPECT_TRUE(run.closed());
  EXPECT_EQ(run.Finish(), std::vector<std::string>());
  const std::vector<std::string>& lines = run.error_lines();
  const std::vector<std::string> usage = UsageLines();
  ASSERT_EQ(lines.size(), 1 + usage.size());
  EXPECT_EQ(lines[0], "bad argument: --send needs a channel and a value");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), usage);
}

// Painted lines, one a line, with each wrapped line joined back to the one it continues.
std::string Unwrapped(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (line.rfind("    ", 0) == 0 && !text.empty()) {
      text.back() = ' ';
      text += line.substr(4);
    } else {
      text += line;
    }
    text += "\n";
  }
  return text;
}

// A desktop start as the host makes it, with a configuration folder of the test's own.
class DesktopStartTest : public ::testing::Test {
 protected:
  void SetUp() override { std::ofstream(folder_ / "google-services.json") << "{}"; }

  std::vector<std::string> Arguments(std::vector<std::string> user_arguments) const {
    std::vector<std::string> arguments = {
        "--desktop-start",          "--log-file",   "/logs/tavrolin.log", "--heartbeat-folder",
        "/data/firebase-heartbeat", "--config-dir", folder_.u8string()};
    arguments.insert(arguments.end(), user_arguments.begin(), user_arguments.end());
    return arguments;
  }

  // One per test: the tests may run at once, also in several build trees.
  const tavrolin::TempFolder temp_folder_;
  const fs::path folder_ = fs::path(temp_folder_.path());
};

TEST_F(DesktopStartTest, StaysOpenShowingTheAppsTheirOptionsAndTheFilesUsed) {
  const std::string response =
      "CoreInitializeResponse{name: \"__FIRAPP_DEFAULT\", options: CoreFirebaseOptions{api_key: "
      "\"AIzaSyMadeUpKey0123456789\", app_id: \"1:2:android:3\", messaging_sender_id: \"42\", "
      "project_id: \"p\", storage_bucket: \"p.appspot.com\"}}";
  SampleAppRun run(Arguments({}), {{Channel("initializeCore"), {"[[]]", "[[" + response + "]]"}},
                                   {Channel("initializeApp"), {"[" + response + "]"}}});
  run.Finish();
  EXPECT_FALSE(run.closed());
  EXPECT_EQ(Unwrapped(run.painted_lines()),
            "Tavrolin sample application\n"
            "Firebase apps: 1\n"
            "App __FIRAPP_DEFAULT, project p\n"
            "Options: API key ********6789, app ID 1:2:android:3, messaging sender "
            "ID 42, storage bucket p.appspot.com\n"
            "Configuration file: " +
                (folder_ / "google-services.json").u8string() +
                "\n"
                "Heartbeat files: /data/firebase-heartbeat (heartbeats-<package name><app name>, "
                "one per app)\n"
                "Log file: /logs/tavrolin.log\n"
                "Close the window to end Tavrolin.\n");
  EXPECT_EQ(run.background(), RGB(0x1F, 0x2A, 0x36));
}

TEST_F(DesktopStartTest, AfterAnErrorSaysWhatToDoAndWhereTheLogIs) {
  SampleAppRun run(Arguments({}), {{Channel("initializeCore"), {"[[]]"}},
                                   {Channel("initializeApp"),
                                    {"[\"invalid-options\", \"options still empty\", null]"}}});
  run.Finish();
  EXPECT_FALSE(run.closed());
  EXPECT_EQ(Unwrapped(run.painted_lines()),
            "Tavrolin sample application\n"
            "Error invalid-options: options still empty\n"
            "What to do: put your Firebase project's google-services.json into " +
                folder_.u8string() +
                ", or start Tavrolin with --config-dir naming the folder that holds it, or give "
                "--api-key, --app-id and --project-id.\n"
                "Log file: /logs/tavrolin.log\n"
                "Close the window to end Tavrolin.\n");
}

TEST_F(DesktopStartTest, CloseEndsItAsAConsoleStartDoesAndHelpIsDrawn) {
  SampleAppRun closing(Arguments({"--close", "--send", "nobody", "null"}), {});
  EXPECT_TRUE(closing.closed());
  closing.Finish();

  SampleAppRun help(Arguments({"-h"}), {});
  EXPECT_FALSE(help.closed());
  const std::vector<std::string> printed = help.Finish();
  ASSERT_FALSE(printed.empty());
  const std::vector<std::string> painted = help.painted_lines();
  ASSERT_FALSE(painted.empty());
  EXPECT_EQ(painted.front(), printed.front());
}

}  // namespace
}  // namespace sample_app
