#include "base/windows_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tavrolin {
namespace {

TEST(WindowsCommandLineTest, QuotesOnlyWhereTheSplitRulesNeedIt) {
  constexpr auto kArgument = &QuoteWindowsArgument;
  constexpr auto kProgramName = &QuoteWindowsProgramName;
  const struct {
    std::wstring (*quote)(std::wstring_view);
    const wchar_t* text;
    const wchar_t* quoted;
  } cases[] = {
      {kArgument, L"plain", L"plain"},
      {kArgument, L"", L"\"\""},
      {kArgument, L"with space", L"\"with space\""},
      {kArgument, L"tab\there", L"\"tab\there\""},
      // Backslashes are literal before anything but a quote.
      {kArgument, L"C:\\dir\\file", L"C:\\dir\\file"},
      {kArgument, L"trailing\\", L"trailing\\"},
      {kArgument, L"quote\"inside", L"\"quote\\\"inside\""},
      {kArgument, L"\"", L"\"\\\"\""},
      // Before an escaped quote, n backslashes become 2n.
      {kArgument, L"a\\\"b", L"\"a\\\\\\\"b\""},
      {kArgument, L"a\\\\\"b", L"\"a\\\\\\\\\\\"b\""},
      // Before the closing quote too.
      {kArgument, L"dir with space\\", L"\"dir with space\\\\\""},
      {kArgument, L"x y\\\\", L"\"x y\\\\\\\\\""},
      // Inside, backslashes before other characters stay as they are.
      {kArgument, L"a b\\c", L"\"a b\\c\""},
      {kArgument, L"\u00e9 \u4e2d", L"\"\u00e9 \u4e2d\""},
      // A program name ends at its closing quote whatever stands before it: nothing is escaped.
      {kProgramName, L"app", L"app"},
      {kProgramName, L"C:\\dir\\app.exe", L"C:\\dir\\app.exe"},
      {kProgramName, L"", L"\"\""},
      {kProgramName, L"C:\\Program Files\\app.exe", L"\"C:\\Program Files\\app.exe\""},
      {kProgramName, L"tab\there\\", L"\"tab\there\\\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.quote(c.text), c.quoted) << c.text;
  }
}

// What QuoteWindowsArgument writes, ReadWindowsArgument reads back, up to the blank after it.
TEST(WindowsCommandLineTest, ReadsBackEveryQuotedArgument) {
  for (const wchar_t* text : {L"plain", L"", L"with space", L"tab\there", L"C:\\dir\\file",
                              L"trailing\\", L"quote\"inside", L"\"", L"a\\\"b", L"a\\\\\"b",
                              L"dir with space\\", L"x y\\\\", L"a b\\c", L"\u00e9 \u4e2d"}) {
    const std::wstring line = QuoteWindowsArgument(text) + L" next";
    size_t at = 0;
    std::wstring read;
    ReadWindowsArgument(std::wstring_view(line), &at, &read);
    EXPECT_EQ(read, text);
    EXPECT_EQ(line.substr(at), L" next") << text;
  }
}

// A program name ends at its closing quote or, unquoted, at a blank; backslashes are literal in
// it. What QuoteWindowsProgramName writes reads back.
TEST(WindowsCommandLineTest, ReadsTheProgramName) {
  const struct {
    const char* text;
    const char* name;
    const char* rest;
  } cases[] = {
      {"app rest", "app", " rest"},
      {"tab\tx", "tab", "\tx"},
      {"\"C:\\Program Files\\app.exe\" x", "C:\\Program Files\\app.exe", " x"},
      {"\"a\"b c", "a", "b c"},
      {"C:\\dir\\\"x y", "C:\\dir\\\"x", " y"},
      {"\"unclosed name", "unclosed name", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    const std::string_view text(c.text);
    std::string name;
    EXPECT_EQ(text.substr(ReadWindowsProgramName(text, &name)), c.rest) << c.text;
    EXPECT_EQ(name, c.name) << c.text;
  }
  for (const wchar_t* name : {L"app", L"", L"C:\\Program Files\\app.exe", L"tab\there\\"}) {
    const std::wstring line = QuoteWindowsProgramName(name) + L" next";
    std::wstring read;
    EXPECT_EQ(line.substr(ReadWindowsProgramName(std::wstring_view(line), &read)), L" next");
    EXPECT_EQ(read, name);
  }
}

// The rules beyond what quoting writes, on UTF-8 text.
TEST(WindowsCommandLineTest, ReadsAnArgumentByTheSplitRules) {
  const struct {
    const char* text;
    const char* argument;
    const char* rest;
  } cases[] = {
      {"plain rest", "plain", " rest"},
      {"\"a b\"c d", "a bc", " d"},
      {"a\\\\b", "a\\\\b", ""},
      {"a\\\\\"b c\"", "a\\b c", ""},
      {"a\\\"b c", "a\"b", " c"},
      // Inside a quoted part two quotes give one, and close it.
      {"\"x\"\"y z", "x\"y", " z"},
      {"\"open to the end", "open to the end", ""},
      {"caf\xC3\xA9\tnext", "caf\xC3\xA9", "\tnext"},
  };
  for (const auto& c : cases) {
    const std::string_view text(c.text);
    size_t at = 0;
    std::string read;
    ReadWindowsArgument(text, &at, &read);
    EXPECT_EQ(read, c.argument) << c.text;
    EXPECT_EQ(text.substr(at), c.rest) << c.text;
  }
}

}  // namespace
}  // namespace tavrolin
