/*
 * Checks the text form in both directions. Fixed pairs and random values go through Format and
 * then Parse and must come back equal, while malformed texts must fail with a given message. NaN
 * and extreme nesting have tests of their own, as neither fits the comparison by equality.
 */
#include "tools/codec_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "client_wrapper/testing/codec_test_support.h"

namespace codec_text {
namespace {

using flutter::EncodableList;
using flutter::EncodableMap;
using flutter::EncodableValue;

TEST(CodecTextTest, FormatsEveryKindAndReadsItBack) {
  // Each text is the exact output wanted from Format, not just a spelling that Parse accepts. The
  // map is listed with "k" first but printed with null first, because output follows key order. In
  // the string case byte 0x01 becomes an escape, while the two UTF-8 bytes after it stay as they
  // are.
  const std::pair<EncodableValue, std::string> cases[] = {
      {EncodableValue(), "null"},
      {EncodableValue(true), "true"},
      {EncodableValue(int32_t{-7}), "int32(-7)"},
      {EncodableValue(int64_t{9000000000}), "int64(9000000000)"},
      {EncodableValue(0.1), "double(0.1)"},
      {EncodableValue(-std::numeric_limits<double>::infinity()), "double(-inf)"},
      {EncodableValue("a\"b\\c\n\x01\xc3\xa9"), "\"a\\\"b\\\\c\\n\\x01\xc3\xa9\""},
      {EncodableValue(std::vector<uint8_t>{0, 255}), "uint8[0, 255]"},
      {EncodableValue(std::vector<int32_t>{}), "int32[]"},
      {EncodableValue(std::vector<int64_t>{-1}), "int64[-1]"},
      {EncodableValue(std::vector<double>{0.5, 2}), "double[0.5, 2]"},
      {EncodableValue(std::vector<float>{0.25f}), "float32[0.25]"},
      {EncodableValue(EncodableList{int32_t{1}, "a", EncodableList{}}), "[int32(1), \"a\", []]"},
      {EncodableValue(EncodableMap{{EncodableValue("k"), EncodableValue(int64_t{5})},
                                   {EncodableValue(), EncodableValue(EncodableMap{})}}),
       "{null: {}, \"k\": int64(5)}"},
  };
  for (const auto& [value, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Format(value), text);
    // A new value is null, so for the null case only the result of Parse shows that the text was
    // read; the comparison would hold anyway.
    EncodableValue parsed;
    std::string error;
    ASSERT_TRUE(Parse(text, &parsed, &error)) << error;
    EXPECT_EQ(parsed, value);
  }
}

TEST(CodecTextTest, ReadsNaNAndFreeWhitespace) {
  EncodableValue value;
  std::string error;
  ASSERT_TRUE(Parse(" [ double( nan ) ,\n\tint32 [ 1 , 2 ] ] ", &value, &error)) << error;
  const EncodableList& list = std::get<EncodableList>(value);
  // NaN is unequal to itself, so the element is tested with isnan instead of being compared with
  // an expected value.
  EXPECT_TRUE(std::isnan(std::get<double>(list[0])));
  EXPECT_EQ(list[1], EncodableValue(std::vector<int32_t>{1, 2}));
}

TEST(CodecTextTest, RejectsMalformedText) {
  // Offsets count from 0 and show when each check happens. In "int32(2147483648)" offset 6 is the
  // first digit of a number one above the int32 maximum. The repeated key is reported at 23, the
  // closing brace, after its value has been read. "{null: 1, null: 2}" never gets that far: the
  // bare 1 at offset 7 already fails.
  const std::pair<const char*, const char*> cases[] = {
      {"", "at offset 0: expected a value"},
      {"int32(2147483648)", "at offset 6: number out of range"},
      {"uint8[256]", "at offset 6: number out of range"},
      {"int16(1)", "at offset 6: unknown kind 'int16'"},
      {"[1]", "at offset 1: unknown value '1'"},
      {"[null", "at offset 5: expected ','"},
      {"{null: 1, null: 2}", "at offset 7: unknown value '1'"},
      {"{true: null, true: null}", "at offset 23: repeated map key"},
      {"\"abc", "at offset 4: unterminated string"},
      {"\"\\q\"", "at offset 2: unknown escape"},
      {"null null", "at offset 5: unexpected text after the value"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    EncodableValue value;
    std::string error;
    EXPECT_FALSE(Parse(text, &value, &error));
    EXPECT_EQ(error, message);
  }
}

// Parsing that goes one call deeper per bracket could exhaust the stack on such input, so an error
// must come back instead. Only part of the message is compared, which leaves the limit and the
// offset free to change.
TEST(CodecTextTest, BoundsNesting) {
  const std::string deep(100000, '[');
  EncodableValue value;
  std::string error;
  EXPECT_FALSE(Parse(deep, &value, &error));
  EXPECT_NE(error.find("nesting too deep"), std::string::npos);
}

TEST(CodecTextTest, RandomValuesRoundTrip) {
  flutter::testing::RandomValues values(42);
  for (int i = 0; i < 300; ++i) {
    const EncodableValue value = values.Next(3);
    const std::string text = Format(value);
    EncodableValue parsed;
    std::string error;
    // ASSERT stops at the first value that fails, and the text printed with it lets the case be
    // repeated by hand.
    ASSERT_TRUE(Parse(text, &parsed, &error)) << error << "\n" << text;
    ASSERT_EQ(parsed, value) << text;
  }
}

}  // namespace
}  // namespace codec_text
