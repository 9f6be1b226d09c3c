/*
 * Checks the strict conversions in both directions, with text whose characters take one to four
 * bytes and with input they must refuse.
 */
#include "win32/utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8Test, ConvertsScalarValuesBothWays) {
  const struct {
    std::wstring wide;
    std::string utf8;
  } cases[] = {
      {L"", ""},
      {L"data\\app.so", "data\\app.so"},
      {L"\u00e9\u4e2d", "\xc3\xa9\xe4\xb8\xad"},
      {std::wstring(1, static_cast<wchar_t>(0x1F600)), "\xf0\x9f\x98\x80"},
  };
  for (const auto& c : cases) {
    std::string utf8;
    ASSERT_TRUE(win32::WideToUtf8(c.wide, &utf8));
    EXPECT_EQ(utf8, c.utf8);
    std::wstring wide;
    ASSERT_TRUE(win32::Utf8ToWide(c.utf8, &wide));
    EXPECT_EQ(wide, c.wide);
  }
}

TEST(Utf8Test, RejectsWhatIsNotUnicodeText) {
  std::string utf8;
  EXPECT_FALSE(win32::WideToUtf8(std::wstring(1, static_cast<wchar_t>(0xD800)), &utf8));
  EXPECT_FALSE(win32::WideToUtf8(std::wstring(1, static_cast<wchar_t>(0x110000)), &utf8));
  std::wstring wide;
  // In order: an overlong slash, the encoded surrogate U+D800, a sequence cut short, a byte that
  // starts no sequence, and a continuation byte alone.
  for (const char* bad : {"\xc0\xaf", "\xed\xa0\x80", "\xe4\xb8", "\xff", "\x80"}) {
    EXPECT_FALSE(win32::Utf8ToWide(bad, &wide)) << bad;
  }
}

}  // namespace
