/*
 * Pins down the exact text that VariantToJson produces and the way it fails. Two tests run tables
 * of values and expected text through it, one for scalars and containers and one for string
 * escaping. The third feeds it values it must refuse and checks both the empty result and the log,
 * captured by a recorder that is cleared before each case.
 */
#include "firebase_app/encoding/variant_to_json.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "firebase_app/testing/log_recorder.h"

namespace firebase {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;
using List = std::vector<Variant>;
using Map = std::map<Variant, Variant>;

TEST(VariantToJsonTest, WritesCompactJson) {
  struct Case {
    Variant variant;
    const char* json;
  };
  // Doubles turn to exponent form once the exponent reaches 17 or drops below -4, so 1e16 and
  // 0.0001 stay plain while 1e17 and 0.00001 do not. Maps come out in the order of Variant's own
  // comparison, not of the key text: 9 precedes 10, and the integer 2 precedes the string "1".
  const Case cases[] = {
      {Variant(), "null"},
      {Variant(true), "true"},
      {Variant(false), "false"},
      {Variant(0), "0"},
      {Variant(-1234567890123), "-1234567890123"},
      {Variant(std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
      {Variant(1.0), "1"},
      {Variant(0.1), "0.10000000000000001"},
      {Variant(-2.5), "-2.5"},
      {Variant(1e17), "1e+17"},
      {Variant(1e16), "10000000000000000"},
      {Variant(0.0001), "0.0001"},
      {Variant(0.00001), "1.0000000000000001e-05"},
      {Variant(List{}), "[]"},
      {Variant(Map{}), "{}"},
      {Variant(List{1, "two", List{3.5, Variant()}}), "[1,\"two\",[3.5,null]]"},
      {Variant(Map{{"b", 1}, {"a", List{true, Variant()}}}), "{\"a\":[true,null],\"b\":1}"},
      {Variant(Map{{10, "x"}, {9, "y"}}), "{\"9\":\"y\",\"10\":\"x\"}"},
      {Variant(Map{{"1", 0}, {2, 0}}), "{\"2\":0,\"1\":0}"},
      {Variant(Map{{1.5, 0}, {true, 0}, {std::string(20, 'k'), 0}}),
       "{\"1.5000000000000000\":0,\"true\":0,\"kkkkkkkkkkkkkkkkkkkk\":0}"},
  };
  for (const Case& c : cases) EXPECT_EQ(VariantToJson(c.variant), c.json);
}

TEST(VariantToJsonTest, EscapesStrings) {
  struct Case {
    std::string text;
    const char* json;
  };
  const Case cases[] = {
      {"plain ~ text", "\"plain ~ text\""},
      {"\b\t\n\f\r\"\\/", "\"\\b\\t\\n\\f\\r\\\"\\\\/\""},
      {"\x01\x1F\x7F", "\"\\u0001\\u001F\\u007F\""},
      {"\xC3\xA9", "\"\\u00E9\""},
      {"\xE2\x82\xAC", "\"\\u20AC\""},
      {"\xF0\x9F\x98\x80", "\"\\uD83D\\uDE00\""},
      {"\xFF", "\"\\xFF\""},
      {"\xC0\xAF", "\"\\xC0\\xAF\""},           // overlong
      {"\xED\xA0\x80", "\"\\xED\\xA0\\x80\""},  // surrogate
      {"\xC3", "\"\\xC3\""},                    // cut short
      {std::string("ab\0cd", 5), "\"ab\""},     // owned text ends at its first NUL
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VariantToJson(Variant(c.text)), c.json) << c.json;
  }
}

TEST(VariantToJsonLogTest, BlobsAndCompositeKeysFailTheWholeValue) {
  LogRecorder log(LogGetLevel());
  const uint8_t bytes[] = {1};
  struct Case {
    Variant variant;
    const char* error;
  };
  // The blob two lists deep must void the whole value, although "[1,[2," has been written by the
  // time it is met.
  const Case cases[] = {
      {Variant::FromStaticBlob(bytes, 1), "Variants containing blobs are not supported."},
      {Variant(List{1, List{2, Variant::FromMutableBlob(bytes, 1)}, 3}),
       "Variants containing blobs are not supported."},
      {Variant(Map{{"a", 1}, {List{}, 2}}),
       "Variants of non-fundamental types may not be used as map keys."},
      {Variant(Map{{Variant(), 1}}),
       "Variants of non-fundamental types may not be used as map keys."},
      {Variant(Map{{Variant::FromStaticBlob(bytes, 1), 1}}),
       "Variants of non-fundamental types may not be used as map keys."},
  };
  for (const Case& c : cases) {
    // ElementsAre demands exactly one line, so lines left from an earlier case would make the next
    // one fail.
    log.Clear();
    EXPECT_EQ(VariantToJson(c.variant), "");
    EXPECT_THAT(log.lines(), ElementsAre(Pair(kLogLevelError, c.error)));
  }
}

}  // namespace
}  // namespace firebase
