/*
 * Runs the encoders and the decoder over fixed tables, then covers rejected bytes, aliased strings
 * and null output. Encoding and decoding have separate tables because the decoder accepts more
 * forms than the encoders write, such as mixed alphabets and partial padding.
 */
#include "firebase_app/encoding/base64.h"

#include <gtest/gtest.h>

#include <string>

namespace firebase {
namespace {

// One input with the text expected from each of the four encoders.
struct EncodeCase {
  std::string input;
  const char* standard;
  const char* web_safe;
  const char* standard_padded;
  const char* web_safe_padded;
};

// Lengths with remainders 0, 1 and 2 modulo 3 cover each padding amount. The bytes FB FF produce
// values 62 and 63, where the two alphabets differ.
TEST(Base64Test, EncodersUseTheirAlphabetAndPadding) {
  const EncodeCase cases[] = {
      {"", "", "", "", ""},
      {"a", "YQ", "YQ", "YQ==", "YQ=="},
      {"ab", "YWI", "YWI", "YWI=", "YWI="},
      {"abc", "YWJj", "YWJj", "YWJj", "YWJj"},
      {"abcd", "YWJjZA", "YWJjZA", "YWJjZA==", "YWJjZA=="},
      {"\xFB\xFF", "+/8", "-_8", "+/8=", "-_8="},
      {std::string("\0\0\0", 3), "AAAA", "AAAA", "AAAA", "AAAA"},
      {"\xFF\xFF\xFF\xFE", "/////g", "_____g", "/////g==", "_____g=="},
  };
  for (const EncodeCase& c : cases) {
    // The padded text labels failures because, unlike the raw input, it is printable.
    SCOPED_TRACE(c.standard_padded);
    std::string out;
    ASSERT_TRUE(EncodeBase64(c.input, &out));
    EXPECT_EQ(out, c.standard);
    ASSERT_TRUE(EncodeBase64WebSafe(c.input, &out));
    EXPECT_EQ(out, c.web_safe);
    ASSERT_TRUE(EncodeBase64Padded(c.input, &out));
    EXPECT_EQ(out, c.standard_padded);
    ASSERT_TRUE(EncodeBase64WebSafePadded(c.input, &out));
    EXPECT_EQ(out, c.web_safe_padded);
  }
}

// For an invalid input, `output` is a placeholder that the test does not read.
struct DecodeCase {
  std::string input;
  bool valid;
  std::string output;
};

TEST(Base64Test, DecodeAcceptsEitherAlphabetWithOrWithoutPadding) {
  const DecodeCase cases[] = {
      {"", true, ""},
      {"YWJj", true, "abc"},
      {"YWI", true, "ab"},
      {"YWI=", true, "ab"},
      {"YQ", true, "a"},
      {"YQ=", true, "a"},  // the missing fourth character counts as '='
      {"YQ==", true, "a"},
      {"+/8", true, "\xFB\xFF"},
      {"-_8=", true, "\xFB\xFF"},
      {"+_8", true, "\xFB\xFF"},  // alphabets mixed freely
      {"YWJjZA", true, "abcd"},
      {"YWJjZA==", true, "abcd"},
      {"YWJjZ", false, ""},     // length 5: n mod 4 == 1
      {"=WJj", false, ""},      // '=' first in a group
      {"Y=Jj", false, ""},      // '=' second in a group
      {"YW=j", false, ""},      // third '=' not followed by '='
      {"YQ==YWJj", false, ""},  // '=' outside the last group
      {"YWI=YWJj", false, ""},
      {"YWJ=", false, ""},  // leftover low bits of 'J' are not zero
      {"YR==", false, ""},  // leftover low bits of 'R' are not zero
      {"YWJ", false, ""},
      {"YW\x80j", false, ""},  // bytes 0x80 and above are invalid
      {"YWJ\xFF", false, ""},
      {"YW J", false, ""},
      {"YW.J", false, ""},
      {std::string("YW\0J", 4), false, ""},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.input);
    // Starting from old content shows that a successful decode replaces the string instead of
    // appending; even the empty input must clear it.
    std::string out = "stale";
    EXPECT_EQ(DecodeBase64(c.input, &out), c.valid);
    if (c.valid) {
      EXPECT_EQ(out, c.output);
    }
  }
}

// Puts each byte third in an otherwise valid group of four, so the byte itself is the reason for
// the failure.
TEST(Base64Test, EveryDecoderInputByteOutsideTheAlphabetsIsRejected) {
  // Includes '=', which the table accepts and which is governed by position rules instead.
  const std::string alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/-_=";
  // The counter is an int because an 8-bit one could never reach 256 and the loop would not end.
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    if (alphabet.find(c) != std::string::npos) continue;
    std::string out;
    EXPECT_FALSE(DecodeBase64(std::string("AA") + c + "A", &out)) << byte;
  }
}

// Would fail if either function cleared or wrote its output before it had finished reading the
// input.
TEST(Base64Test, InputAndOutputMayBeTheSameString) {
  std::string text = "hello, world";
  ASSERT_TRUE(EncodeBase64Padded(text, &text));
  // Twelve bytes are four whole groups, hence 16 characters without padding.
  EXPECT_EQ(text, "aGVsbG8sIHdvcmxk");
  ASSERT_TRUE(DecodeBase64(text, &text));
  EXPECT_EQ(text, "hello, world");
}

TEST(Base64Test, NullOutputIsRejected) {
  EXPECT_FALSE(EncodeBase64("a", nullptr));
  EXPECT_FALSE(EncodeBase64WebSafe("a", nullptr));
  EXPECT_FALSE(EncodeBase64Padded("a", nullptr));
  EXPECT_FALSE(EncodeBase64WebSafePadded("a", nullptr));
  EXPECT_FALSE(DecodeBase64("YQ", nullptr));
}

}  // namespace
}  // namespace firebase
