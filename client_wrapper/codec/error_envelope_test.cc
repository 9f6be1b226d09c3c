/*
 * Checks the envelope in both its forms, as a value and as encoded bytes. The two recognisers
 * differ in strictness: ReadErrorEnvelope inspects a decoded list, while StartsAsErrorEnvelope
 * compares three leading bytes, so the tests state where their answers part.
 */
#include "client_wrapper/codec/error_envelope.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client_wrapper/codec/standard_message_codec.h"
#include "client_wrapper/codec/testing/codec_test_support.h"

namespace flutter::testing {
namespace {

std::vector<uint8_t> Encode(const EncodableValue& value) {
  return *StandardMessageCodec::GetInstance().EncodeMessage(value);
}

TEST(ErrorEnvelopeTest, EncodesAsAListOfCodeMessageAndDetails) {
  // 0C 03 is a list of three, 07 01 63 the one-byte string "c", 07 01 6D "m", and 00 the null that
  // `details` defaults to.
  EXPECT_EQ(Hex(EncodeErrorEnvelope("c", "m")), "0C 03 07 01 63 07 01 6D 00");
  // Tag 03 is followed by the 32-bit number in host order, here low byte first.
  EXPECT_EQ(Hex(EncodeErrorEnvelope("c", "m", EncodableValue(int32_t{5}))),
            "0C 03 07 01 63 07 01 6D 03 05 00 00 00");
  EXPECT_EQ(Encode(ErrorEnvelopeValue("c", "m", EncodableValue(true))),
            EncodeErrorEnvelope("c", "m", EncodableValue(true)));
}

TEST(ErrorEnvelopeTest, ReadsBackWhatItEncodedAndRecognisesItsStart) {
  // A code longer than 253 bytes takes a three-byte size: the start is still the list's tag,
  // its size and the code's tag.
  for (const std::string& code :
       {std::string(), std::string("unavailable"), std::string(300, 'x')}) {
    // For 300 the size field is FE 2C 01, which comes after the three bytes compared.
    const std::vector<uint8_t> bytes =
        EncodeErrorEnvelope(code, "a message", EncodableValue(EncodableList{EncodableValue(1)}));
    EXPECT_TRUE(StartsAsErrorEnvelope(bytes)) << code.size();
    // The decoded message is a temporary that ends with this statement; the envelope holds its own
    // copies.
    const std::optional<ErrorEnvelope> read =
        ReadErrorEnvelope(*StandardMessageCodec::GetInstance().DecodeMessage(bytes));
    // Stops here if nothing was read, since the lines below dereference the optional.
    ASSERT_TRUE(read.has_value()) << code.size();
    EXPECT_EQ(read->code, code);
    EXPECT_EQ(read->message, "a message");
    EXPECT_EQ(read->details, EncodableValue(EncodableList{EncodableValue(1)}));
  }
}

TEST(ErrorEnvelopeTest, OtherValuesAreNoEnvelope) {
  const EncodableValue s("s");
  const struct {
    const char* name;
    EncodableValue value;
    bool starts_as_envelope;  // A list of three led by a string starts like one.
  } kCases[] = {
      {"null", EncodableValue(), false},
      {"a string", s, false},
      {"a success envelope", EncodableValue(EncodableList{s}), false},
      {"two strings", EncodableValue(EncodableList{s, s}), false},
      {"four strings", EncodableValue(EncodableList{s, s, s, s}), false},
      {"a number as code", EncodableValue(EncodableList{EncodableValue(1), s, EncodableValue()}),
       false},
      {"a number as message", EncodableValue(EncodableList{s, EncodableValue(1), EncodableValue()}),
       true},
      {"a map", EncodableValue(EncodableMap{{s, s}}), false},
  };
  for (const auto& c : kCases) {
    EXPECT_FALSE(ReadErrorEnvelope(c.value).has_value()) << c.name;
    // Four strings begin 0C 04 and fail on the size; a number as code begins 0C 03 03 and fails on
    // the tag. A number as message comes after the compared bytes, so it passes.
    EXPECT_EQ(StartsAsErrorEnvelope(Encode(c.value)), c.starts_as_envelope) << c.name;
  }
}

TEST(ErrorEnvelopeTest, BytesShorterThanTheStartAreNoEnvelope) {
  // The size is tested before the bytes are compared, so an empty vector's data is not read.
  EXPECT_FALSE(StartsAsErrorEnvelope(Bytes("")));
  EXPECT_FALSE(StartsAsErrorEnvelope(Bytes("0C 03")));
  EXPECT_TRUE(StartsAsErrorEnvelope(Bytes("0C 03 07")));
}

}  // namespace
}  // namespace flutter::testing
