// Text conversion where wchar_t holds UTF-32 code points.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "firebase_app/files/text_conversion.h"

namespace firebase {
namespace {

// A surrogate, the value just past U+10FFFF and -1 each get their own U+FFFD, so three
// replacements stand between the a and the z.
TEST(TextConversionPosixTest, InvalidCodePointsBecomeReplacementCharacters) {
  const wchar_t native[] = {L'a', static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000),
                            static_cast<wchar_t>(-1), L'z'};
  EXPECT_EQ(NativeToUtf8(native, 5), "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz");
}

TEST(TextConversionPosixTest, NegativeLengthIsAnError) {
  std::string error;
  EXPECT_EQ(NativeToUtf8(L"abc", -1, &error), "");
  EXPECT_EQ(error, "NativeToUtf8 failed with code " + std::to_string(EINVAL));
  // Cleared so that the second check cannot pass on the message left by the first call.
  error.clear();
  EXPECT_EQ(NativeToUtf8(nullptr, 3, &error), "");
  EXPECT_EQ(error, "NativeToUtf8 failed with code " + std::to_string(EINVAL));
}

}  // namespace
}  // namespace firebase
