/*
 * Pins the standard serializer's exact bytes and what decoding them gives back, first for the base
 * class and then for a subclass that adds a record type. Messages travel through a
 * StandardMessageCodec rather than a bare stream, so padding is counted from the start of a whole
 * message. One table of values and bytes drives both the encoding and the decoding test. Inputs
 * that do not survive a plain round trip, such as empty typed lists, repeated keys and unknown
 * tags, have tests of their own that spell out the result.
 */
#include "client_wrapper/codec/standard_codec_serializer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "client_wrapper/codec/byte_buffer_streams.h"
#include "client_wrapper/codec/standard_message_codec.h"
#include "client_wrapper/codec/testing/codec_test_support.h"

namespace flutter::testing {
namespace {

// Copies the bytes out of the unique_ptr that EncodeMessage returns, which is destroyed when the
// statement ends.
std::vector<uint8_t> Encode(const EncodableValue& value) {
  return *StandardMessageCodec::GetInstance().EncodeMessage(value);
}

struct WireCase {
  const char* name;
  EncodableValue value;
  std::string hex;
};

// Values and their exact wire form; each also decodes back to the same value without a line.
std::vector<WireCase> WireCases() {
  // Numbers are in host order, so these rows hold on a little-endian host. Padding follows from
  // the offset: a lone double has its tag at 0, so seven zeros lead to offset 8, while inside a
  // list its tag is at 2 and five zeros suffice. Empty typed lists are left out because decoding
  // one as a whole message writes an error line.
  return {
      {"null", EncodableValue(), "00"},
      {"true", EncodableValue(true), "01"},
      {"false", EncodableValue(false), "02"},
      {"int32 1", EncodableValue(int32_t{1}), "03 01 00 00 00"},
      {"int32 -2", EncodableValue(int32_t{-2}), "03 FE FF FF FF"},
      {"int64", EncodableValue(int64_t{0x0102030405060708}), "04 08 07 06 05 04 03 02 01"},
      {"double 1.0", EncodableValue(1.0), "06 00 00 00 00 00 00 00 00 00 00 00 00 00 F0 3F"},
      {"string abc", EncodableValue("abc"), "07 03 61 62 63"},
      {"empty string", EncodableValue(""), "07 00"},
      {"bytes", EncodableValue(std::vector<uint8_t>{1, 2, 3}), "08 03 01 02 03"},
      {"int32 list", EncodableValue(std::vector<int32_t>{1, 2, 3}),
       "09 03 00 00 01 00 00 00 02 00 00 00 03 00 00 00"},
      {"int64 list", EncodableValue(std::vector<int64_t>{-1}),
       "0A 01 00 00 00 00 00 00 FF FF FF FF FF FF FF FF"},
      {"double list", EncodableValue(std::vector<double>{1.0}),
       "0B 01 00 00 00 00 00 00 00 00 00 00 00 00 F0 3F"},
      {"float list", EncodableValue(std::vector<float>{1.0f}), "0E 01 00 00 00 00 80 3F"},
      {"list of true and null", EncodableValue(EncodableList{true, EncodableValue()}),
       "0C 02 01 00"},
      {"double inside a list aligns to the message start", EncodableValue(EncodableList{1.0}),
       "0C 01 06 00 00 00 00 00 00 00 00 00 00 00 F0 3F"},
      {"map sorts the int32 key before the string key",
       EncodableValue(EncodableMap{{EncodableValue("b"), EncodableValue(true)},
                                   {EncodableValue(int32_t{1}), EncodableValue(false)}}),
       "0D 02 03 01 00 00 00 02 07 01 62 01"},
      {"nested list and map",
       EncodableValue(EncodableList{EncodableMap{{EncodableValue("k"), EncodableList{}}}}),
       "0C 01 0D 01 07 01 6B 0C 00"},
  };
}

TEST(StandardCodecSerializerTest, EncodesExactWireForm) {
  for (const WireCase& c : WireCases()) {
    SCOPED_TRACE(c.name);
    // Passing the expected text through Bytes and Hex as well keeps its spacing out of the
    // comparison, and a failure still prints readable hex.
    EXPECT_EQ(Hex(Encode(c.value)), Hex(Bytes(c.hex)));
  }
}

TEST(StandardCodecSerializerTest, DecodesWireFormBackWithoutErrors) {
  for (const WireCase& c : WireCases()) {
    SCOPED_TRACE(c.name);
    Decoded decoded = DecodeCapturing(Bytes(c.hex));
    EXPECT_EQ(decoded.value, c.value);
    EXPECT_EQ(decoded.errors, "");
  }
}

// Empty typed lists are written without padding but the reader always aligns after the size.
TEST(StandardCodecSerializerTest, EmptyTypedListsSkipPaddingOnlyWhenReading) {
  EXPECT_EQ(Hex(Encode(EncodableValue(std::vector<int32_t>{}))), "09 00");
  EXPECT_EQ(Hex(Encode(EncodableValue(std::vector<double>{}))), "0B 00");
  EXPECT_EQ(Hex(Encode(EncodableValue(std::vector<float>{}))), "0E 00");

  // In a list the element after an empty int32 list whose size ends at offset 5 is read from
  // offset 8.
  Decoded decoded = DecodeCapturing(Bytes("0C 03 01 09 00 FF FF FF 01"));
  // The size ends at offset 5 and int32 alignment moves on to 8, past the three FF bytes. Had one
  // of them been taken as a tag, it would have given null and an unknown-type line.
  EXPECT_EQ(decoded.value, EncodableValue(EncodableList{true, std::vector<int32_t>{}, true}));
  EXPECT_EQ(decoded.errors, "");

  // As a whole message the alignment passes the end, so the empty read fails.
  decoded = DecodeCapturing(Bytes("09 00"));
  // Alignment moves the position from 2 to 4 in a two-byte message. The array is sized to 0 before
  // the zero-byte read fails, so the value is right despite the line.
  EXPECT_EQ(decoded.value, EncodableValue(std::vector<int32_t>{}));
  EXPECT_EQ(decoded.errors, Repeat(kInvalidRead, 1));
}

TEST(StandardCodecSerializerTest, SizeFieldTakesOneThreeOrFiveBytes) {
  struct SizeCase {
    size_t length;
    std::string prefix;
  };
  // The lengths sit on both sides of each switch of form. 254 cannot be a single byte because FE
  // is the marker for 16 bits: in "FE FE 00" the first FE is that marker and the second is the low
  // byte of the size.
  const SizeCase cases[] = {
      {0, "07 00"},
      {253, "07 FD"},
      {254, "07 FE FE 00"},
      {65535, "07 FE FF FF"},
      {65536, "07 FF 00 00 01 00"},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.length);
    const EncodableValue value(std::string(c.length, 'x'));
    const std::vector<uint8_t> encoded = Encode(value);
    const std::vector<uint8_t> prefix = Bytes(c.prefix);
    // This must be an ASSERT: the iterator range below would run past the end of an encoding
    // shorter than the prefix.
    ASSERT_EQ(encoded.size(), prefix.size() + c.length);
    EXPECT_EQ(Hex({encoded.begin(), encoded.begin() + prefix.size()}), Hex(prefix));
    EXPECT_EQ(DecodeCapturing(encoded).value, value);
  }
}

// The base writer produces none of these inputs, so the round-trip table cannot cover them.
TEST(StandardCodecSerializerTest, DecodesTheReadOnlyForms) {
  // Tag 5 (a large integer as text) reads as a string.
  EXPECT_EQ(DecodeCapturing(Bytes("05 03 31 32 33")).value, EncodableValue("123"));
  // A repeated map key keeps its first value.
  EXPECT_EQ(DecodeCapturing(Bytes("0D 02 07 01 61 01 07 01 61 02")).value,
            EncodableValue(EncodableMap{{EncodableValue("a"), EncodableValue(true)}}));
  // Bytes after the value are ignored.
  EXPECT_EQ(DecodeCapturing(Bytes("01 FF FF")).value, EncodableValue(true));
}

TEST(StandardCodecSerializerTest, UnknownTagDecodesAsNullWithALine) {
  // 0F is the first value above the highest known tag, 14, and FF is the largest a byte can hold.
  for (const char* hex : {"0F", "10 01 02", "FF"}) {
    SCOPED_TRACE(hex);
    const std::vector<uint8_t> bytes = Bytes(hex);
    Decoded decoded = DecodeCapturing(bytes);
    EXPECT_TRUE(decoded.value.IsNull());
    EXPECT_EQ(decoded.errors, "Unknown type in StandardCodecSerializer::ReadValueOfType: " +
                                  std::to_string(bytes[0]) + "\n");
  }
  // The position stays after the unknown tag: the next list element is the byte after it.
  Decoded decoded = DecodeCapturing(Bytes("0C 02 20 01"));
  // An unknown tag says nothing about its payload's length, so nothing is skipped: 20 gives null
  // and 01 is then read as true.
  EXPECT_EQ(decoded.value, EncodableValue(EncodableList{EncodableValue(), true}));
}

TEST(StandardCodecSerializerTest, CustomValueInBaseSerializerWritesNullAndALine) {
  ::testing::internal::CaptureStderr();
  const std::vector<uint8_t> encoded = Encode(EncodableValue(CustomEncodableValue(42)));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Unhandled custom type in StandardCodecSerializer::WriteValue. Custom types require "
            "codec extensions.\n");
  // The null byte stands in for the value, so a container holding it still has as many values as
  // its size field announces.
  EXPECT_EQ(Hex(encoded), "00");
}

// Defines no operator==, so the tests compare the fields one by one.
struct Point {
  int32_t x;
  int32_t y;
};

// An extension in the documented shape: its record under a tag of its own, carried as a list.
class PointSerializer : public StandardCodecSerializer {
 public:
  // Must stay above 14, or it would hide one of the base's own tags. It appears as 80 in the
  // expected bytes.
  static constexpr uint8_t kPointTag = 128;

  void WriteValue(const EncodableValue& value, ByteStreamWriter* stream) const override {
    const auto* custom = std::get_if<CustomEncodableValue>(&value);
    if (custom != nullptr && custom->Holds<Point>()) {
      const Point& point = custom->Get<Point>();
      stream->WriteByte(kPointTag);
      // The list comes back into this override, fails the Point check and goes to the base, which
      // writes the two integers.
      WriteValue(EncodableValue(EncodableList{point.x, point.y}), stream);
      return;
    }
    // The qualified name matters: a plain WriteValue would call this override again without end.
    StandardCodecSerializer::WriteValue(value, stream);
  }

  EncodableValue ReadValueOfType(uint8_t type, ByteStreamReader* stream) const override {
    if (type != kPointTag) return StandardCodecSerializer::ReadValueOfType(type, stream);
    // ReadValue counts a nesting level, which keeps records nested in records within
    // kMaxNestingDepth.
    const EncodableValue fields = ReadValue(stream);
    const auto* list = std::get_if<EncodableList>(&fields);
    // The size is checked before the two elements are indexed; a nested value of another shape
    // makes the record null.
    if (list == nullptr || list->size() != 2) return EncodableValue();
    return EncodableValue(
        CustomEncodableValue(Point{std::get<int32_t>((*list)[0]), std::get<int32_t>((*list)[1])}));
  }
};

const StandardMessageCodec& PointCodec() {
  // Static, so that the serializer whose address is handed over outlives the uses of the codec.
  static const PointSerializer serializer;
  return StandardMessageCodec::GetInstance(&serializer);
}

TEST(StandardCodecSerializerTest, ExtensionRecordsTravelAtAnyDepth) {
  const EncodableValue value(EncodableList{
      CustomEncodableValue(Point{1, 2}),
      EncodableMap{{EncodableValue("p"), EncodableValue(CustomEncodableValue(Point{3, 4}))}}});
  const std::vector<uint8_t> encoded = *PointCodec().EncodeMessage(value);
  // The first record is 80, then 0C 02 for a list of two, then two int32 values of five bytes
  // each. The second follows the map header 0D 01 and the key 07 01 70.
  EXPECT_EQ(Hex(encoded),
            "0C 02 80 0C 02 03 01 00 00 00 03 02 00 00 00 0D 01 07 01 70 80 0C 02 03 03 00 00 00 "
            "03 04 00 00 00");

  // The serializer is not exactly StandardCodecSerializer, so the base's list and map loops hand
  // element tags to the virtual ReadValueOfType, which is how the record inside the map is
  // recognised.
  Decoded decoded = DecodeCapturing(encoded, PointCodec());
  EXPECT_EQ(decoded.errors, "");
  const EncodableList& list = std::get<EncodableList>(decoded.value);
  const Point& first = std::get<CustomEncodableValue>(list[0]).Get<Point>();
  EXPECT_EQ(first.x, 1);
  EXPECT_EQ(first.y, 2);
  const EncodableMap& map = std::get<EncodableMap>(list[1]);
  const Point& second = std::get<CustomEncodableValue>(map.at(EncodableValue("p"))).Get<Point>();
  EXPECT_EQ(second.x, 3);
  EXPECT_EQ(second.y, 4);

  // The standard codec does not know the tag; the record's fields become the next element.
  decoded = DecodeCapturing(encoded);
  EXPECT_EQ(decoded.errors, "Unknown type in StandardCodecSerializer::ReadValueOfType: 128\n");
  // The outer count of 2 is used up by the null for tag 80 and the list after it. The map is never
  // reached, which is why its own 80 adds no second error line.
  EXPECT_EQ(decoded.value, EncodableValue(EncodableList{EncodableValue(), EncodableList{1, 2}}));
}

TEST(StandardCodecSerializerTest, ExtensionPassesOtherCustomValuesToTheBase) {
  ::testing::internal::CaptureStderr();
  const std::vector<uint8_t> encoded =
      *PointCodec().EncodeMessage(EncodableValue(EncodableList{CustomEncodableValue(1.5)}));
  EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
  // The list's element returns to the override through the virtual WriteValue, is not a Point, and
  // ends as the base's null byte after the header 0C 01.
  EXPECT_EQ(Hex(encoded), "0C 01 00");
}

}  // namespace
}  // namespace flutter::testing
