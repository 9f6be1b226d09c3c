/*
 * Exercises three parts of the Win32 layer: splitting a command line into arguments, building the
 * process's command line from argv, and converting wide text to UTF-8. Most tests walk a table of
 * cases. Split turns a command line into a vector, and the argument tests use it to read back what
 * SetProcessArguments composed, so quoting and splitting are checked against each other. The
 * process command line is shared state: a test that overrides it through SetCommandLine has to
 * clear it again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <shellapi.h>
#include <windows.h>

#include <string>
#include <vector>

#include "win32/headless_settings.h"
#include "win32/process_arguments.h"

namespace {

using ::testing::ElementsAreArray;

// Copies the arguments into a vector so that the block can be freed here. A refused command line
// gives an empty vector, which no successful split in these tests gives.
std::vector<std::wstring> Split(const wchar_t* command_line) {
  int count = -1;
  LPWSTR* arguments = CommandLineToArgvW(command_line, &count);
  if (arguments == nullptr) return {};
  std::vector<std::wstring> split(arguments, arguments + count);
  // The array holds one entry more than count, a null pointer. It has to be read before the block
  // is freed.
  EXPECT_EQ(arguments[count], nullptr);
  // One call releases the array and its strings together; LocalFree returns null on success.
  EXPECT_EQ(LocalFree(arguments), nullptr);
  return split;
}

// Backslashes are special only in front of a quote. Two of them and a quote give one backslash and
// a quote that opens or closes a quoted part; three and a quote give one backslash and a literal
// quote. Without a quote after them, as in a\\b, both stay. In the case "a""b" the doubled quote
// yields a"b and ends the quoted part, so the last quote merely opens an empty one.
TEST(CommandLineToArgvWTest, SplitsByTheWindowsRules) {
  const struct {
    const wchar_t* command_line;
    std::vector<std::wstring> arguments;
  } cases[] = {
      {L"app", {L"app"}},
      {L"app  a\tb  ", {L"app", L"a", L"b"}},
      {L"\"C:\\Program Files\\app.exe\" x", {L"C:\\Program Files\\app.exe", L"x"}},
      // The program name takes backslashes and quotes literally up to its closing quote.
      {L"\"dir\\\"x y", {L"dir\\", L"x", L"y"}},
      {L"app \"with spaces\" plain", {L"app", L"with spaces", L"plain"}},
      {L"app \"\" x", {L"app", L"", L"x"}},
      {L"app a\"b c\"d", {L"app", L"ab cd"}},
      {L"app a\\\\b", {L"app", L"a\\\\b"}},
      {L"app a\\\"b", {L"app", L"a\"b"}},
      {L"app a\\\\\"b c\"", {L"app", L"a\\b c"}},
      {L"app a\\\\\\\"b", {L"app", L"a\\\"b"}},
      {L"app \"a\"\"b\"", {L"app", L"a\"b"}},
      // Two quotes inside a quoted part give a quote and end that part.
      {L"app \"a\"\"b c\"", {L"app", L"a\"b", L"c"}},
      {L"app \"unterminated tail", {L"app", L"unterminated tail"}},
      {L"app \u00e9\u4e2d", {L"app", L"\u00e9\u4e2d"}},
  };
  for (const auto& c : cases) {
    EXPECT_THAT(Split(c.command_line), ElementsAreArray(c.arguments)) << c.command_line;
  }
}

// An empty command line yields one argument, the running program's path, so this passes only while
// that path contains win32_test.
TEST(CommandLineToArgvWTest, EmptyCommandLineGivesTheExecutable) {
  const std::vector<std::wstring> split = Split(L"");
  // Stops the test here on a wrong size, since split[0] must not be read from an empty vector.
  ASSERT_EQ(split.size(), 1u);
  EXPECT_NE(split[0].find(L"win32_test"), std::wstring::npos);
}

TEST(CommandLineToArgvWTest, RefusesMissingPointers) {
  int count = 0;
  EXPECT_EQ(CommandLineToArgvW(nullptr, &count), nullptr);
  // Read straight after the failing call, before another call can change the last error.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(CommandLineToArgvW(L"app", nullptr), nullptr);
}

// A round trip: the UTF-8 argv is joined into a command line, and splitting that must return the
// same arguments in wide form.
TEST(ProcessArgumentsTest, CommandLineGivesTheArgumentsBack) {
  const struct {
    std::vector<const char*> argv;
    std::vector<std::wstring> arguments;
    std::wstring after_program_name;
  } cases[] = {
      {{"/opt/app"}, {L"/opt/app"}, L""},
      {{"/opt/my app", "x"}, {L"/opt/my app", L"x"}, L"x"},
      {{"app", "with spaces", "", "tab\there"},
       {L"app", L"with spaces", L"", L"tab\there"},
       L"\"with spaces\" \"\" \"tab\there\""},
      {{"app", "quote\"inside", "trailing\\", "both\\\" x\\"},
       {L"app", L"quote\"inside", L"trailing\\", L"both\\\" x\\"},
       L"\"quote\\\"inside\" trailing\\ \"both\\\\\\\" x\\\\\""},
      {{"app", "\xc3\xa9\xe4\xb8\xad"}, {L"app", L"\u00e9\u4e2d"}, L"\u00e9\u4e2d"},
      // Bytes that are not UTF-8 become lone surrogates, one per byte.
      {{"app",
        "a\xff"
        "b",
        "\xed\xa0\x80"},
       {L"app", std::wstring{L'a', wchar_t{0xDCFF}, L'b'},
        std::wstring{wchar_t{0xDCED}, wchar_t{0xDCA0}, wchar_t{0xDC80}}},
       std::wstring{L'a', wchar_t{0xDCFF}, L'b', L' ', wchar_t{0xDCED}, wchar_t{0xDCA0},
                    wchar_t{0xDC80}}},
  };
  for (const auto& c : cases) {
    LPWSTR after_program_name =
        win32::SetProcessArguments(static_cast<int>(c.argv.size()), c.argv.data());
    EXPECT_EQ(std::wstring(after_program_name), c.after_program_name);
    // The label is the first argument after the program name; with a single entry, 1 % 1 is 0 and
    // the program name is used.
    EXPECT_THAT(Split(GetCommandLineW()), ElementsAreArray(c.arguments))
        << c.argv[1 % c.argv.size()];
  }
}

TEST(ProcessArgumentsTest, TestCommandLineReplacesTheProcessOneUntilCleared) {
  const char* argv[] = {"app", "own"};
  win32::SetProcessArguments(2, argv);
  LPWSTR own = GetCommandLineW();
  win32::SetCommandLine(L"app set by test");
  EXPECT_EQ(std::wstring(GetCommandLineW()), L"app set by test");
  // Earlier pointers stay valid, as on Windows.
  EXPECT_EQ(std::wstring(own), L"app own");
  // Clearing matters beyond this test, because the override would otherwise stay in force for the
  // whole process.
  win32::SetCommandLine(nullptr);
  // Compares pointers, not text: the process's own command line must be the same buffer as before
  // the override.
  EXPECT_EQ(GetCommandLineW(), own);
}

TEST(WideCharToMultiByteTest, ConvertsToUtf8) {
  const struct {
    std::wstring wide;
    int count;  // -1: up to and including the terminator
    DWORD flags;
    std::string utf8;  // empty with error: fails
    DWORD error;
  } cases[] = {
      {L"abc", -1, WC_ERR_INVALID_CHARS, std::string("abc", 4), 0},
      {L"abc", 2, WC_ERR_INVALID_CHARS, "ab", 0},
      {L"\u00e9\u4e2d", 2, WC_ERR_INVALID_CHARS, "\xc3\xa9\xe4\xb8\xad", 0},
      {std::wstring{L'a', wchar_t{0xD800}}, 2, WC_ERR_INVALID_CHARS, "",
       ERROR_NO_UNICODE_TRANSLATION},
      {std::wstring{L'a', wchar_t{0xD800}}, 2, 0, "a\xef\xbf\xbd", 0},
  };
  for (const auto& c : cases) {
    // A null buffer of size 0 asks only for the number of bytes needed. For "abc" with count -1
    // that is 4, terminator included; for a lone 0xD800 replaced by U+FFFD it is 1 + 3 = 4.
    const int size = WideCharToMultiByte(CP_UTF8, c.flags, c.wide.c_str(), c.count, nullptr, 0,
                                         nullptr, nullptr);
    if (c.error != 0) {
      EXPECT_EQ(size, 0);
      EXPECT_EQ(GetLastError(), c.error);
      continue;
    }
    // Must hold before size is used for the buffer length below.
    ASSERT_EQ(size, static_cast<int>(c.utf8.size()));
    std::string converted(size, '\0');
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, c.flags, c.wide.c_str(), c.count, &converted[0], size,
                                  nullptr, nullptr),
              size);
    EXPECT_EQ(converted, c.utf8);
    // With a size of 1, size - 1 would be 0, which asks for the length again instead of failing
    // for lack of room.
    if (size > 1) {
      EXPECT_EQ(WideCharToMultiByte(CP_UTF8, c.flags, c.wide.c_str(), c.count, &converted[0],
                                    size - 1, nullptr, nullptr),
                0);
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    }
  }
}

}  // namespace
