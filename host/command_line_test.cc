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

TEST(WithApiKeysMaskedTest, MasksTheArgumentAfterEachApiKeyFlagOnly) {
  const struct {
    const char* command_line;
    const char* masked;
  } cases[] = {
      {"tavrolin.exe --api-key AIzaSyExample-NotARealKey-0123456789 --app-id visible",
       "tavrolin.exe --api-key ********6789 --app-id visible"},
      {"\"C:\\Program Files\\tavrolin.exe\" \"--api-key\" \"a key with blanks 0123\"",
       "\"C:\\Program Files\\tavrolin.exe\" \"--api-key\" ********0123"},
      // Blanks kept as they were; a short key shows nothing of itself.
      {"app  --stay\t--api-key  short --close", "app  --stay\t--api-key  ******** --close"},
      {"app --api-key first-key-0001 --api-key second-key-0002",
       "app --api-key ********0001 --api-key ********0002"},
      // An escaped quote and the backslashes before it belong to the key.
      {"app --api-key \"escaped\\\\\\\"quote-9876\" --stay", "app --api-key ********9876 --stay"},
      {"app --api-key \"\" --stay", "app --api-key \"\" --stay"},
      // The joined form is refused by the program, but its key is masked all the same.
      {"app \"--api-key=joined key 4321\" --api-key=short --app-id=x",
       "app --api-key=********4321 --api-key=******** --app-id=x"},
      {"app --send channel --api-key", "app --send channel --api-key"},
      {"--api-key looks-like-a-flag", "--api-key looks-like-a-flag"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WithApiKeysMasked(c.command_line), c.masked) << c.command_line;
}

}  // namespace
