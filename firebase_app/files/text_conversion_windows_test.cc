// Text conversion where wchar_t holds UTF-16 code units, through the system's converter.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "firebase_app/files/text_conversion.h"

namespace firebase {
namespace {

TEST(TextConversionWindowsTest, UnpairedSurrogatesBecomeReplacementCharacters) {
  const struct {
    std::wstring native;
    std::string utf8;
  } kCases[] = {
      {{L'a', static_cast<wchar_t>(0xD800), L'z'}, "a\xEF\xBF\xBDz"},  // high alone
      {{L'a', static_cast<wchar_t>(0xDC00), L'z'}, "a\xEF\xBF\xBDz"},  // low alone
      {{static_cast<wchar_t>(0xD83D)}, "\xEF\xBF\xBD"},                // high at the end
      {{static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDE00)},   // a pair: U+1F600
       "\xF0\x9F\x98\x80"},
  };
  for (const auto& test_case : kCases) {
    EXPECT_EQ(NativeToUtf8(test_case.native.c_str(), static_cast<int32_t>(test_case.native.size())),
              test_case.utf8);
  }
}

TEST(TextConversionWindowsTest, NegativeLengthIsAnError) {
  const std::string expected =
      "NativeToUtf8 failed with code " + std::to_string(ERROR_INVALID_PARAMETER);
  std::string error;
  EXPECT_EQ(NativeToUtf8(L"abc", -1, &error), "");
  EXPECT_EQ(error, expected);
  error.clear();
  EXPECT_EQ(NativeToUtf8(nullptr, 3, &error), "");
  EXPECT_EQ(error, expected);
}

}  // namespace
}  // namespace firebase
