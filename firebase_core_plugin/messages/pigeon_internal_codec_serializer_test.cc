#include "firebase_core_plugin/messages/pigeon_internal_codec_serializer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <ostream>
#include <string>
#include <vector>

#include "firebase_core_plugin/messages/core_firebase_options.h"
#include "firebase_core_plugin/messages/core_initialize_response.h"

namespace firebase_core_windows {
namespace {

using Bytes = std::vector<uint8_t>;
using flutter::CustomEncodableValue;
using flutter::EncodableList;
using flutter::EncodableMap;
using flutter::EncodableValue;

// The codec hands back an owning pointer; the bytes are copied out before that temporary is
// destroyed.
Bytes Encode(const EncodableValue& value) { return *PluginChannelCodec().EncodeMessage(value); }

EncodableValue Decode(const Bytes& bytes) { return *PluginChannelCodec().DecodeMessage(bytes); }

// The reference points into `value`, so the tests keep the decoded value in a local variable while
// they use it.
template <typename T>
const T& Held(const EncodableValue& value) {
  return std::get<CustomEncodableValue>(value).Get<T>();
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// 81 0C 0E, four empty strings, ten nulls.
const Bytes kEmptyOptions = {0x81, 0x0C, 0x0E, 0x07, 0x00, 0x07, 0x00, 0x07, 0x00, 0x07, 0x00,
                             0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

CoreFirebaseOptions EmptyOptions() { return CoreFirebaseOptions("", "", "", ""); }

// Each field gets a different text, so two fields swapped while reading cannot go unnoticed.
CoreFirebaseOptions FullOptions() {
  CoreFirebaseOptions options("key", "app", "sender", "project");
  options.set_extra_option_4("e4");
  options.set_database_url("https://db");
  options.set_storage_bucket("bucket");
  options.set_extra_option_7("e7");
  options.set_tracking_id("tracking");
  options.set_extra_option_9("e9");
  options.set_extra_option_10("e10");
  options.set_extra_option_11("e11");
  options.set_extra_option_12("e12");
  options.set_extra_option_13("e13");
  return options;
}

// The size is 3 bytes for record tag, list tag and count, 4 × 2 for the empty strings and 10 × 1
// for the nulls: 3 + 8 + 10 = 21.
TEST(PigeonInternalCodecSerializerTest, EncodesEmptyOptionsAsTwentyOneBytes) {
  EXPECT_EQ(Encode(CustomEncodableValue(EmptyOptions())), kEmptyOptions);
}

// The parts are 6 bytes up to the end of the name "a", 21 bytes of options with their own tag, and
// 3 bytes for the absent flag and the empty map: 6 + 21 + 3 = 30.
TEST(PigeonInternalCodecSerializerTest, EncodesResponseWithNestedOptionsTag) {
  CoreInitializeResponse response("a", EmptyOptions(), EncodableMap());
  const Bytes expected =
      Concat({{0x82, 0x0C, 0x04, 0x07, 0x01, 0x61}, kEmptyOptions, {0x00, 0x0D, 0x00}});
  ASSERT_EQ(expected.size(), 30u);
  EXPECT_EQ(Encode(CustomEncodableValue(response)), expected);

  response.set_is_automatic_data_collection_enabled(true);
  // The flag follows the name and the options, at index 6 + 21 = 27. The standard codec writes it
  // as one byte: 01 for true, 02 for false, 00 when absent.
  EXPECT_EQ(Encode(CustomEncodableValue(response))[27], 0x01);
  response.set_is_automatic_data_collection_enabled(false);
  EXPECT_EQ(Encode(CustomEncodableValue(response))[27], 0x02);
}

// Checks that empty and absent stay apart: a required empty string comes back as "", an absent
// optional field as a null pointer.
TEST(PigeonInternalCodecSerializerTest, DecodesEmptyOptionsAndEncodesThemAgain) {
  const EncodableValue decoded = Decode(kEmptyOptions);
  const auto& options = Held<CoreFirebaseOptions>(decoded);
  EXPECT_EQ(options.api_key(), "");
  EXPECT_EQ(options.project_id(), "");
  EXPECT_EQ(options.database_url(), nullptr);
  EXPECT_EQ(options.extra_option_13(), nullptr);
  EXPECT_EQ(Encode(decoded), kEmptyOptions);
}

TEST(PigeonInternalCodecSerializerTest, RoundTripsEveryField) {
  CoreInitializeResponse response("app", FullOptions(), EncodableMap{{EncodableValue("k"), 7}});
  response.set_is_automatic_data_collection_enabled(true);
  const Bytes bytes = Encode(CustomEncodableValue(response));

  const EncodableValue decoded = Decode(bytes);
  const auto& read = Held<CoreInitializeResponse>(decoded);
  EXPECT_EQ(read.name(), "app");
  ASSERT_NE(read.is_automatic_data_collection_enabled(), nullptr);
  EXPECT_TRUE(*read.is_automatic_data_collection_enabled());
  EXPECT_EQ(read.plugin_constants(), response.plugin_constants());
  EXPECT_EQ(read.options().ToEncodableList(), FullOptions().ToEncodableList());
  // Encoding the decoded value again also covers what the checks above do not look at one by one,
  // such as the tags and the counts.
  EXPECT_EQ(Encode(decoded), bytes);
}

TEST(PigeonInternalCodecSerializerTest, ABorrowedNameIsWrittenAsAnOwnedOne) {
  const std::string name(300, 'b');  // Past the one-byte size prefix.
  const EncodableMap constants{{EncodableValue("k"), 7}};
  EXPECT_EQ(Encode(CustomEncodableValue(
                CoreInitializeResponse::BorrowingName(name, FullOptions(), constants))),
            Encode(CustomEncodableValue(CoreInitializeResponse(name, FullOptions(), constants))));
}

// Puts one record in the key of a map and another two lists deep in its value, so both must be
// recognised inside containers and not only at the top of a message.
TEST(PigeonInternalCodecSerializerTest, CarriesRecordsAtAnyDepth) {
  CoreInitializeResponse response("deep", FullOptions(), EncodableMap());
  const EncodableValue nested(EncodableMap{
      {EncodableValue(CustomEncodableValue(EmptyOptions())),
       EncodableValue(EncodableList{EncodableValue(
           EncodableList{EncodableValue(CustomEncodableValue(response)), EncodableValue(3)})})},
  });
  const Bytes bytes = Encode(nested);
  // Map of one entry whose key is the options record.
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 2 + kEmptyOptions.size()),
            Concat({{0x0D, 0x01}, kEmptyOptions}));

  const EncodableValue decoded = Decode(bytes);
  const auto& map = std::get<EncodableMap>(decoded);
  ASSERT_EQ(map.size(), 1u);
  EXPECT_EQ(Held<CoreFirebaseOptions>(map.begin()->first).ToEncodableList(),
            EmptyOptions().ToEncodableList());
  // The map's value is a list whose element 0 is the inner list; there the response is element 0
  // and the integer 3 element 1.
  const auto& inner = std::get<EncodableList>(std::get<EncodableList>(map.begin()->second)[0]);
  EXPECT_EQ(Held<CoreInitializeResponse>(inner[0]).name(), "deep");
  EXPECT_EQ(Encode(decoded), bytes);
}

// Tag 0x83 is 131, the first one after the plugin's two, and decodes to null. A custom value that
// holds neither record, here an int, is written as a single null byte.
TEST(PigeonInternalCodecSerializerTest, LeavesOtherTagsAndValuesToTheStandardCodec) {
  EXPECT_TRUE(Decode({0x83}).IsNull());
  EXPECT_EQ(Encode(CustomEncodableValue(5)), Bytes{0x00});
  EXPECT_EQ(Encode(EncodableValue(EncodableList{EncodableValue(true)})), (Bytes{0x0C, 0x01, 0x01}));
}

// One case of MalformedRecordTest: a message that must not decode, and the text of the exception
// it has to raise.
struct MalformedRecord {
  // Becomes part of the test's name, so it must be unique among the cases and a valid identifier
  // part, without spaces or dashes.
  const char* name;
  Bytes bytes;
  const char* text;
};

// A case prints as its name, as its test is named.
void PrintTo(const MalformedRecord& c, std::ostream* out) { *out << c.name; }

// The record tag `tag` followed by a list of `elements`, each already encoded.
Bytes Record(uint8_t tag, std::initializer_list<Bytes> elements) {
  // A single count byte is enough because the standard codec writes sizes below 254 in one byte;
  // the longest list here has 14 elements.
  Bytes bytes = {tag, 0x0C, static_cast<uint8_t>(elements.size())};
  for (const Bytes& element : elements) bytes.insert(bytes.end(), element.begin(), element.end());
  return bytes;
}

const Bytes kEmpty = {0x07, 0x00};
const Bytes kNull = {0x00};
// A 32-bit integer in the standard codec: tag 3, then the value 5 in four bytes, lowest first. It
// stands where a string, a null or a flag is expected.
const Bytes kInt = {0x03, 0x05, 0x00, 0x00, 0x00};
const Bytes kMap = {0x0D, 0x00};

class MalformedRecordTest : public ::testing::TestWithParam<MalformedRecord> {};

// Catching std::exception lets one test body serve the different exception types; the text tells
// them apart. FAIL() ends the test if decoding returns normally.
TEST_P(MalformedRecordTest, RaisesTheFixedText) {
  try {
    Decode(GetParam().bytes);
    FAIL() << "decoded without an error";
  } catch (const std::exception& exception) {
    EXPECT_STREQ(exception.what(), GetParam().text);
  }
}

// The option cases break one rule each: an integer at optional position 4, a null at required
// position 3, or 4 + 9 = 13 elements instead of 14. In ResponseOptionsIsResponse the options
// element is itself a well-formed response, so it passes the check for a custom value and fails
// only at the cast, hence the other text. The last case has a null first and a bad record second,
// showing that the exception also passes out through the reading of a surrounding list.
INSTANTIATE_TEST_SUITE_P(
    Records, MalformedRecordTest,
    ::testing::Values(
        MalformedRecord{"OptionsTagBeforeString", {0x81, 0x07, 0x01, 0x61}, "bad variant access"},
        MalformedRecord{"ResponseTagBeforeNull", {0x82, 0x00}, "bad variant access"},
        MalformedRecord{"OptionalOptionIsInteger",
                        Record(0x81, {kEmpty, kEmpty, kEmpty, kEmpty, kInt, kNull, kNull, kNull,
                                      kNull, kNull, kNull, kNull, kNull, kNull}),
                        "bad variant access"},
        MalformedRecord{"RequiredOptionIsNull",
                        Record(0x81, {kEmpty, kEmpty, kEmpty, kNull, kNull, kNull, kNull, kNull,
                                      kNull, kNull, kNull, kNull, kNull, kNull}),
                        "bad variant access"},
        MalformedRecord{"OptionsListTooShort",
                        Record(0x81, {kEmpty, kEmpty, kEmpty, kEmpty, kNull, kNull, kNull, kNull,
                                      kNull, kNull, kNull, kNull, kNull}),
                        "bad variant access"},
        MalformedRecord{"OptionsListEmpty", {0x81, 0x0C, 0x00}, "bad variant access"},
        MalformedRecord{"ResponseOptionsIsString", Record(0x82, {kEmpty, kEmpty, kNull, kMap}),
                        "bad variant access"},
        MalformedRecord{
            "ResponseOptionsIsResponse",
            Record(0x82, {kEmpty, Record(0x82, {kEmpty, kEmptyOptions, kNull, kMap}), kNull, kMap}),
            "Bad any_cast"},
        MalformedRecord{"ResponseNameIsInteger", Record(0x82, {kInt, kEmptyOptions, kNull, kMap}),
                        "bad variant access"},
        MalformedRecord{"ResponseFlagIsInteger", Record(0x82, {kEmpty, kEmptyOptions, kInt, kMap}),
                        "bad variant access"},
        MalformedRecord{"ResponseConstantsIsNull",
                        Record(0x82, {kEmpty, kEmptyOptions, kNull, kNull}), "bad variant access"},
        MalformedRecord{"ResponseListTooShort", Record(0x82, {kEmpty, kEmptyOptions, kNull}),
                        "bad variant access"},
        MalformedRecord{
            "MalformedRecordInsideList", {0x0C, 0x02, 0x00, 0x81, 0x00}, "bad variant access"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace firebase_core_windows
