#include "client_wrapper/objects/engine_extensions.h"

#include <gtest/gtest.h>

#include <string>

namespace flutter {
namespace {

// The build's engine library offers every function beyond the C interface.
TEST(EngineExtensionsTest, TheEngineLibraryOffersEachFunction) {
  const EngineExtensions& functions = GetEngineExtensions();
  EXPECT_EQ(functions.destroy_and_get_exit_code,
            &FlutterDesktopViewControllerDestroyAndGetExitCode);
  EXPECT_EQ(functions.open_log_file, &FlutterDesktopOpenLogFile);
  EXPECT_EQ(functions.write_log_line, &FlutterDesktopWriteLogLine);
  EXPECT_EQ(functions.log_file_is_kept, &FlutterDesktopLogFileIsKept);
  EXPECT_EQ(functions.record_startup_step, &FlutterDesktopEngineRecordStartupStep);
  EXPECT_EQ(functions.send_response_taking_buffer,
            &FlutterDesktopMessengerSendResponseTakingBuffer);
  EXPECT_EQ(functions.release_message, &FlutterDesktopMessengerReleaseMessage);
}

// A library that lacks them (an application module, which never links the engine), and no
// library at all, give none.
TEST(EngineExtensionsTest, ALibraryWithoutThemGivesNone) {
  const std::string path = LIBRARY_WITHOUT_ENGINE_EXTENSIONS;
  const HMODULE library = LoadLibraryW(std::wstring(path.begin(), path.end()).c_str());
  ASSERT_NE(library, nullptr) << path;
  for (const HMODULE looked_in : {library, HMODULE{nullptr}}) {
    const EngineExtensions functions = LookUpEngineExtensions(looked_in);
    EXPECT_EQ(functions.destroy_and_get_exit_code, nullptr);
    EXPECT_EQ(functions.open_log_file, nullptr);
    EXPECT_EQ(functions.write_log_line, nullptr);
    EXPECT_EQ(functions.log_file_is_kept, nullptr);
    EXPECT_EQ(functions.record_startup_step, nullptr);
    EXPECT_EQ(functions.send_response_taking_buffer, nullptr);
    EXPECT_EQ(functions.release_message, nullptr);
  }
  EXPECT_TRUE(FreeLibrary(library));
}

}  // namespace
}  // namespace flutter
