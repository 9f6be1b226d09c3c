#include "host/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32/headless_settings.h"

namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

TEST(Utf16ToUtf8Test, ConvertsValidTextAndEmptiesTheRest) {
  const wchar_t lone_surrogate[] = {L'a', static_cast<wchar_t>(0xD800), L'b', 0};
  const struct {
    const wchar_t* utf16;
    std::string utf8;
  } cases[] = {
      {nullptr, ""},
      {L"", ""},
      {L"plain", "plain"},
      {L"with spaces", "with spaces"},
      {L"\u00e9t\u00e9 \u4e2d", "\xc3\xa9t\xc3\xa9 \xe4\xb8\xad"},
      {lone_surrogate, ""},
  };
  for (const auto& c : cases) {
    const std::string converted = Utf16ToUtf8(c.utf16);
    EXPECT_EQ(converted, c.utf8);
    // The string holds no terminator of its own.
    EXPECT_EQ(converted.find('\0'), std::string::npos);
  }
}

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
