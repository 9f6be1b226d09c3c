#include "client_wrapper/objects/engine_extensions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "client_wrapper/codec/error_lines.h"
#include "client_wrapper/codec/standard_message_codec.h"

namespace flutter {
namespace {

// The build's engine library offers every function beyond the C interface.
TEST(EngineExtensionsTest, TheEngineLibraryOffersEachFunction) {
  const EngineExtensions& functions = GetEngineExtensions();
  EXPECT_EQ(functions.destroy_and_get_exit_code,
            &FlutterDesktopViewControllerDestroyAndGetExitCode);
  EXPECT_EQ(functions.open_log_file, &FlutterDesktopOpenLogFile);
  EXPECT_EQ(functions.write_log_line, &FlutterDesktopWriteLogLine);
  EXPECT_EQ(functions.write_error_lines, &FlutterDesktopWriteErrorLines);
  EXPECT_EQ(functions.log_file_is_kept, &FlutterDesktopLogFileIsKept);
  EXPECT_EQ(functions.record_startup_step, &FlutterDesktopEngineRecordStartupStep);
  EXPECT_EQ(functions.send_response_taking_buffer,
            &FlutterDesktopMessengerSendResponseTakingBuffer);
  EXPECT_EQ(functions.release_message, &FlutterDesktopMessengerReleaseMessage);
}

HMODULE LoadLibraryWithoutEngineExtensions() {
  const std::string path = LIBRARY_WITHOUT_ENGINE_EXTENSIONS;
  return LoadLibraryW(std::wstring(path.begin(), path.end()).c_str());
}

// How many lines of `text` end with `line`.
size_t CountLinesEndingWith(const std::string& text, const std::string& line) {
  std::istringstream lines(text);
  size_t count = 0;
  for (std::string one; std::getline(lines, one);) {
    if (!one.empty() && one.back() == '\r') one.pop_back();
    if (one.size() >= line.size() && one.compare(one.size() - line.size(), line.size(), line) == 0)
      ++count;
  }
  return count;
}

// The client layer's error lines keep their bytes on standard error, and reach the log file too
// through an engine that offers its output path; through one that lacks it they stay where they
// were.
TEST(EngineExtensionsTest, ErrorLinesReachTheLogFileThroughAnEngineThatOffersIt) {
  const HMODULE without = LoadLibraryWithoutEngineExtensions();
  ASSERT_NE(without, nullptr);
  // The process's log file (opened once per process), in a folder of the test's own.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("engine_extensions_test_" + std::to_string(GetCurrentProcessId()));
  const std::filesystem::path log_file = folder / "tavrolin.log";
  FlutterDesktopOpenLogFile(log_file.u8string().c_str());
  constexpr char kInvalidRead[] = "Invalid read in StandardCodecByteStreamReader";
  const struct {
    const char* name;
    EngineExtensions functions;
    size_t logged;
  } cases[] = {
      {"an engine that offers it", GetEngineExtensions(), 200},
      {"an engine that lacks it", LookUpEngineExtensions(without), 0},
  };
  // The log file's lines of the codec's kind so far; the file stays (Windows keeps an open file).
  const auto logged_lines = [&] {
    std::ifstream file(log_file, std::ios::binary);
    std::ostringstream logged;
    logged << file.rdbuf();
    return CountLinesEndingWith(logged.str(), std::string(" ERROR: ") + kInvalidRead);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t logged_before = logged_lines();
    SetErrorLineSink(nullptr);
    SendErrorLinesTo(c.functions);
    ::testing::internal::CaptureStderr();
    // A list of 200 elements, none of them there: one line for each.
    const uint8_t truncated[] = {0x0C, 0xC8};
    StandardMessageCodec::GetInstance().DecodeMessage(truncated, sizeof(truncated));
    std::string expected;
    for (int i = 0; i < 200; ++i) expected += std::string(kInvalidRead) + "\n";
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), expected);
    EXPECT_EQ(logged_lines() - logged_before, c.logged);
  }
  SetErrorLineSink(nullptr);
  EXPECT_TRUE(FreeLibrary(without));
  std::error_code error;
  std::filesystem::remove_all(folder, error);
}

// A library that lacks them (an application module, which never links the engine), and no
// library at all, give none.
TEST(EngineExtensionsTest, ALibraryWithoutThemGivesNone) {
  const HMODULE library = LoadLibraryWithoutEngineExtensions();
  ASSERT_NE(library, nullptr) << LIBRARY_WITHOUT_ENGINE_EXTENSIONS;
  for (const HMODULE looked_in : {library, HMODULE{nullptr}}) {
    const EngineExtensions functions = LookUpEngineExtensions(looked_in);
    EXPECT_EQ(functions.destroy_and_get_exit_code, nullptr);
    EXPECT_EQ(functions.open_log_file, nullptr);
    EXPECT_EQ(functions.write_log_line, nullptr);
    EXPECT_EQ(functions.write_error_lines, nullptr);
    EXPECT_EQ(functions.log_file_is_kept, nullptr);
    EXPECT_EQ(functions.record_startup_step, nullptr);
    EXPECT_EQ(functions.send_response_taking_buffer, nullptr);
    EXPECT_EQ(functions.release_message, nullptr);
  }
  EXPECT_TRUE(FreeLibrary(library));
}

}  // namespace
}  // namespace flutter
