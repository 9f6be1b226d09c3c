#include "base/windows_command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrolin {
namespace {

TEST(WindowsCommandLineTest, QuotesAnArgumentOnlyWhereTheSplitRulesNeedIt) {
  const struct {
    const wchar_t* argument;
    const wchar_t* quoted;
  } cases[] = {
      {L"plain", L"plain"},
      {L"", L"\"\""},
      {L"with space", L"\"with space\""},
      {L"tab\there", L"\"tab\there\""},
      // Backslashes are literal before anything but a quote.
      {L"C:\\dir\\file", L"C:\\dir\\file"},
      {L"trailing\\", L"trailing\\"},
      {L"quote\"inside", L"\"quote\\\"inside\""},
      {L"\"", L"\"\\\"\""},
      // Before an escaped quote, n backslashes become 2n.
      {L"a\\\"b", L"\"a\\\\\\\"b\""},
      {L"a\\\\\"b", L"\"a\\\\\\\\\\\"b\""},
      // Before the closing quote too.
      {L"dir with space\\", L"\"dir with space\\\\\""},
      {L"x y\\\\", L"\"x y\\\\\\\\\""},
      // Inside, backslashes before other characters stay as they are.
      {L"a b\\c", L"\"a b\\c\""},
      {L"\u00e9 \u4e2d", L"\"\u00e9 \u4e2d\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QuoteWindowsArgument(c.argument), c.quoted) << c.argument;
  }
}

TEST(WindowsCommandLineTest, QuotesAProgramNameWithoutEscapes) {
  const struct {
    const wchar_t* name;
    const wchar_t* quoted;
  } cases[] = {
      {L"app", L"app"},
      {L"C:\\dir\\app.exe", L"C:\\dir\\app.exe"},
      {L"", L"\"\""},
      {L"C:\\Program Files\\app.exe", L"\"C:\\Program Files\\app.exe\""},
      {L"tab\there\\", L"\"tab\there\\\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QuoteWindowsProgramName(c.name), c.quoted) << c.name;
  }
}

}  // namespace
}  // namespace tavrolin
