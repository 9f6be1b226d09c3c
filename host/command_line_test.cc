// Text conversion of the command line's arguments. Reading the process's own command line is
// checked in command_line_headless_test.cc (Linux: the test sets the command line) and, on every
// platform, through the executable (tavrolin_executable_test.cc).
#include "host/command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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

}  // namespace
