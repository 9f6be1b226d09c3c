#include "firebase_app/files/text_conversion.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace firebase {
namespace {

std::string ToUtf8(const std::wstring& native, std::string* error = nullptr) {
  return NativeToUtf8(native.c_str(), static_cast<int32_t>(native.size()), error);
}

TEST(TextConversionTest, EmptyTextConvertsToEmptyTextWithoutError) {
  std::string error = "untouched";
  EXPECT_EQ(Utf8ToNative("", &error), L"");
  EXPECT_EQ(NativeToUtf8(L"", 0, &error), "");
  EXPECT_EQ(NativeToUtf8(nullptr, 0, &error), "");
  EXPECT_EQ(error, "untouched");
}

TEST(TextConversionTest, NonAsciiTextConvertsBothWays) {
  const std::string utf8 = "Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80";  // Café 日本 😀
  std::string error = "untouched";
  const std::wstring native = Utf8ToNative(utf8, &error);
  EXPECT_EQ(native, L"Caf\u00E9 \u65E5\u672C \U0001F600");
  EXPECT_EQ(ToUtf8(native, &error), utf8);
  EXPECT_EQ(error, "untouched");
}

TEST(TextConversionTest, MalformedUtf8BecomesReplacementCharacters) {
  const struct {
    const char* utf8;
    const wchar_t* native;
  } kCases[] = {
      {"a\x80z", L"a\uFFFDz"},                            // lone continuation byte
      {"\xC0\x80", L"\uFFFD\uFFFD"},                      // overlong NUL
      {"\xE0\x80\x80", L"\uFFFD\uFFFD\uFFFD"},            // overlong three-byte form
      {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
      {"\xE2\x82", L"\uFFFD"},                            // truncated sequence, one replacement
      {"\xE2\x82z", L"\uFFFDz"},                          // interrupted sequence
      {"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xF5\xFF", L"\uFFFD\uFFFD"},                      // bytes never valid
  };
  for (const auto& test_case : kCases) {
    EXPECT_EQ(Utf8ToNative(test_case.utf8), test_case.native) << test_case.utf8;
  }
}

TEST(TextConversionTest, InvalidCodePointsBecomeReplacementCharacters) {
  const wchar_t native[] = {L'a', static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000),
                            static_cast<wchar_t>(-1), L'z'};
  EXPECT_EQ(NativeToUtf8(native, 5), "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz");
}

TEST(TextConversionTest, NegativeLengthIsAnError) {
  std::string error;
  EXPECT_EQ(NativeToUtf8(L"abc", -1, &error), "");
  EXPECT_EQ(error, "NativeToUtf8 failed with code " + std::to_string(EINVAL));
  error.clear();
  EXPECT_EQ(NativeToUtf8(nullptr, 3, &error), "");
  EXPECT_EQ(error, "NativeToUtf8 failed with code " + std::to_string(EINVAL));
}

}  // namespace
}  // namespace firebase
