/*
 * These tests hold the formatter and the parser to each other: exact text for each kind, reading
 * back to an equal value, and the exact message and offset for malformed input. Records are tested
 * through a small `Pair` type with its own form, so nothing here depends on real plugin messages.
 * Tables of cases drive most tests, with `SCOPED_TRACE` naming the text that failed.
 */
#include "codec_text/codec_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "client_wrapper/codec/testing/codec_test_support.h"

namespace codec_text {
namespace {

using flutter::EncodableList;
using flutter::EncodableMap;
using flutter::EncodableValue;

TEST(CodecTextTest, FormatsEveryKindAndReadsItBack) {
  // The map is built with "k" first but must print null first, because the output follows key
  // order and not insertion order. In the string case the bytes 0xC3 0xA9 stay as they are while
  // 0x01 is escaped.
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
  // NaN is not equal to itself, so it needs `isnan` and cannot join the table of round trips
  // above.
  EXPECT_TRUE(std::isnan(std::get<double>(list[0])));
  EXPECT_EQ(list[1], EncodableValue(std::vector<int32_t>{1, 2}));
}

TEST(CodecTextTest, RejectsMalformedText) {
  // The bare `1` in "{null: 1, null: 2}" fails before the repeated key is reached, so the repeated
  // key has a case of its own with valid values. A text ending in a backslash must be reported as
  // unterminated, not as an unknown escape.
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
      {"\"\\x4\"", "at offset 3: expected two hex digits after \\x"},
      {"\"ab\\", "at offset 4: unterminated string"},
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

TEST(CodecTextTest, BoundsNesting) {
  const std::string deep(100000, '[');
  EncodableValue value;
  std::string error;
  EXPECT_FALSE(Parse(deep, &value, &error));
  // Only part of the message is compared, since the offset depends on the codec's nesting limit.
  EXPECT_NE(error.find("nesting too deep"), std::string::npos);
}

TEST(CodecTextTest, RandomValuesRoundTrip) {
  flutter::testing::RandomValues values(42);
  for (int i = 0; i < 300; ++i) {
    const EncodableValue value = values.Next(3);
    const std::string text = Format(value);
    EncodableValue parsed;
    std::string error;
    // Asserts rather than expects, so the loop stops at the first value that fails and prints its
    // text.
    ASSERT_TRUE(Parse(text, &parsed, &error)) << error << "\n" << text;
    ASSERT_EQ(parsed, value) << text;
  }
}

// A record of two fields, the second optional, for the record form tests.
struct Pair {
  std::string first;
  std::optional<int32_t> second;
};

RecordForms PairForms() {
  RecordForm form;
  form.name = "Pair";
  // `std::nullopt` makes `first` required, while `EncodableValue()` is a default that happens to
  // be null. The names belong to the text form alone: the member `second` is written as
  // `second_value`.
  form.fields = {{"first", std::nullopt}, {"second_value", EncodableValue()}};
  form.to_list = [](const flutter::CustomEncodableValue& value) -> std::optional<EncodableList> {
    const Pair* pair = value.GetIf<Pair>();
    if (pair == nullptr) return std::nullopt;
    return EncodableList{EncodableValue(pair->first), pair->second.has_value()
                                                          ? EncodableValue(*pair->second)
                                                          : EncodableValue()};
  };
  // Indexing without a size check relies on the parser passing one element for each field.
  // `std::get` throws on another kind, and the parser turns that into its "wrong kind" error.
  form.from_list = [](const EncodableList& list) {
    Pair pair{std::get<std::string>(list[0]), std::nullopt};
    if (!list[1].IsNull()) pair.second = std::get<int32_t>(list[1]);
    return EncodableValue(flutter::CustomEncodableValue(pair));
  };
  return {form};
}

// The reference points into `value`, which must outlive it.
const Pair& HeldPair(const EncodableValue& value) {
  return std::get<flutter::CustomEncodableValue>(value).Get<Pair>();
}

TEST(CodecTextTest, RecordsPrintByFieldAndReadBack) {
  const RecordForms forms = PairForms();
  const std::pair<Pair, std::string> cases[] = {
      {Pair{"a", 5}, "Pair{first: \"a\", second_value: int32(5)}"},
      {Pair{"", std::nullopt}, "Pair{first: \"\"}"},
  };
  for (const auto& [pair, text] : cases) {
    SCOPED_TRACE(text);
    // The record sits inside a list, so the forms must also reach nested values in both
    // directions.
    const EncodableValue value(EncodableList{flutter::CustomEncodableValue(pair)});
    EXPECT_EQ(Format(value, forms), "[" + text + "]");
    EncodableValue parsed;
    std::string error;
    ASSERT_TRUE(Parse("[" + text + "]", &parsed, &error, forms)) << error;
    // `Pair` has no `operator==`, so its members are compared one by one.
    const Pair& read = HeldPair(std::get<EncodableList>(parsed)[0]);
    EXPECT_EQ(read.first, pair.first);
    EXPECT_EQ(read.second, pair.second);
  }
  // Fields in any order; without forms a record is an unknown custom value.
  EncodableValue parsed;
  std::string error;
  ASSERT_TRUE(Parse("Pair{ second_value : int32(1) , first: \"b\" }", &parsed, &error, forms));
  EXPECT_EQ(HeldPair(parsed).second, 1);
  // `rfind` with position 0 tests for a prefix. The type name after it differs between compilers,
  // so it is not compared.
  EXPECT_EQ(Format(parsed).rfind("custom(", 0), 0u);
}

TEST(CodecTextTest, RejectsMalformedRecords) {
  // A bad field name is reported at that name, but a missing field or a wrong kind is found only
  // once the whole record has been read, and so points at its start, offset 0.
  const std::pair<const char*, const char*> cases[] = {
      {"Other{}", "at offset 0: unknown record 'Other'"},
      {"Pair{}", "at offset 0: missing field 'first' of Pair"},
      {"Pair{first: \"a\", third: null}", "at offset 17: unknown field 'third' of Pair"},
      {"Pair{first: \"a\", first: \"b\"}", "at offset 17: repeated field 'first'"},
      {"Pair{first: int32(1)}", "at offset 0: a field of Pair has the wrong kind"},
      {"Pair{first \"a\"}", "at offset 11: expected ':'"},
  };
  const RecordForms forms = PairForms();
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    EncodableValue value;
    std::string error;
    EXPECT_FALSE(Parse(text, &value, &error, forms));
    EXPECT_EQ(error, message);
  }
}

}  // namespace
}  // namespace codec_text
