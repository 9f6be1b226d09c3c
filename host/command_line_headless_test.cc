// Reading the command line (Linux only: the headless layer lets a test set the process's
// command line, which Windows fixes at the process's start).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/command_line.h"
#include "win32/headless_settings.h"

namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

TEST(ReadCommandLineArgumentsTest, ArgumentsAfterTheProgramNameInUtf8) {
  const wchar_t lone_surrogate_line[] = {
      L'a', L'p', L'p', L' ', L'x', L' ', static_cast<wchar_t>(0xDC80), L' ', L'y', 0};
  const struct {
    const wchar_t* command_line;
    std::vector<std::string> arguments;
  } cases[] = {
      {L"app", {}},
      {L"\"C:\\Program Files\\Tavrolin\\tavrolin.exe\" --flag", {"--flag"}},
      {L"app \"with spaces\" \"\" \u00e9", {"with spaces", "", "\xc3\xa9"}},
      // An argument that is not valid UTF-16 keeps its place, empty.
      {lone_surrogate_line, {"x", "", "y"}},
  };
  for (const auto& c : cases) {
    win32::SetCommandLine(c.command_line);
    EXPECT_THAT(ReadCommandLineArguments(), ElementsAreArray(c.arguments));
  }
  win32::SetCommandLine(nullptr);
}

TEST(ReadCommandLineArgumentsTest, EmptyCommandLineGivesNoArguments) {
  win32::SetCommandLine(L"");
  EXPECT_THAT(ReadCommandLineArguments(), IsEmpty());
  win32::SetCommandLine(nullptr);
}

}  // namespace
