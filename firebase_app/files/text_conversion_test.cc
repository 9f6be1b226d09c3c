// Conversions every platform shares; the wide form's own rules are checked beside it
// (text_conversion_posix_test.cc, text_conversion_windows_test.cc).
#include "firebase_app/files/text_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

struct MalformedCase {
  const char* utf8;
  const wchar_t* native;
};

void ExpectConversions(const std::vector<MalformedCase>& cases) {
  for (const MalformedCase& test_case : cases) {
    EXPECT_EQ(Utf8ToNative(test_case.utf8), test_case.native) << test_case.utf8;
  }
}

TEST(TextConversionTest, MalformedUtf8BecomesReplacementCharacters) {
  ExpectConversions({
      {"a\x80z", L"a\uFFFDz"},        // lone continuation byte
      {"\xC0\x80", L"\uFFFD\uFFFD"},  // overlong NUL
      {"\xE2\x82", L"\uFFFD"},        // truncated sequence, one replacement
      {"\xE2\x82z", L"\uFFFDz"},      // interrupted sequence
      {"\xF5\xFF", L"\uFFFD\uFFFD"},  // bytes never valid
  });
}

// A lead byte whose next byte is out of its range is a sequence of its own.
TEST(TextConversionTest, OneReplacementPerMaximalInvalidPart) {
  ExpectConversions({
      {"\xE0\x80\x80", L"\uFFFD\uFFFD\uFFFD"},            // overlong three-byte form
      {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
      {"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
  });
}

}  // namespace
}  // namespace firebase
