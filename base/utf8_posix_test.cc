// The wide form where wchar_t holds UTF-32 code points (Linux).
#include <gtest/gtest.h>

#include "base/utf8.h"

namespace tavrolin {
namespace {

TEST(Utf8PosixTest, WideTextIsUtf32) {
  const std::wstring wide{L'a', static_cast<wchar_t>(0x1F600), static_cast<wchar_t>(0xDC80)};
  EXPECT_EQ(Utf8ToWide("a\xf0\x9f\x98\x80\x80", Utf8Policy::kEscapeEachByte), wide);
  EXPECT_EQ(WideToUtf8(wide.substr(0, 2), WidePolicy::kReject), "a\xf0\x9f\x98\x80");
}

TEST(Utf8PosixTest, UnitsThatAreNoScalarValue) {
  const struct {
    wchar_t unit;
    const char* why;
  } cases[] = {
      {static_cast<wchar_t>(0xD800), "surrogate"},
      {static_cast<wchar_t>(0xDFFF), "surrogate"},
      {static_cast<wchar_t>(0x110000), "above U+10FFFF"},
      {static_cast<wchar_t>(-1), "negative"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const std::wstring wide{L'a', c.unit, L'z'};
    EXPECT_EQ(WideToUtf8(wide, WidePolicy::kReject), std::nullopt);
    EXPECT_EQ(WideToUtf8(wide, WidePolicy::kReplace), "a\xef\xbf\xbdz");
  }
  // A surrogate pair is two units that are no scalar value in UTF-32.
  const std::wstring pair{static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDE00)};
  EXPECT_EQ(WideToUtf8(pair, WidePolicy::kReplace), "\xef\xbf\xbd\xef\xbf\xbd");
}

}  // namespace
}  // namespace tavrolin
