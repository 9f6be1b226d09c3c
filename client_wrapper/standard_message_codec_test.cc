/*
 * Checks which codec instance a serializer gets, how null and empty input decode, and whether
 * generated values survive encoding and decoding. For the round trip, RandomValues draws nested
 * values from one seeded generator, the codec encodes each, DecodeCapturing decodes the bytes, and
 * the result must equal the original.
 */
#include "client_wrapper/standard_message_codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "client_wrapper/codec_test_support.h"

namespace flutter::testing {
namespace {

TEST(StandardMessageCodecTest, GetInstanceReturnsOneCodecPerSerializer) {
  class OtherSerializer : public StandardCodecSerializer {};
  // Static, so that a codec instance kept for this serializer after the test would not refer to a
  // destroyed object.
  static const OtherSerializer other;
  const StandardMessageCodec& standard = StandardMessageCodec::GetInstance();
  EXPECT_EQ(&standard, &StandardMessageCodec::GetInstance(nullptr));
  EXPECT_EQ(&standard, &StandardMessageCodec::GetInstance(&StandardCodecSerializer::GetInstance()));
  EXPECT_EQ(&StandardMessageCodec::GetInstance(&other), &StandardMessageCodec::GetInstance(&other));
  EXPECT_NE(&StandardMessageCodec::GetInstance(&other), &standard);
}

TEST(StandardMessageCodecTest, NullPointerDecodesAsNullSilently) {
  ::testing::internal::CaptureStderr();
  // The size of 12 must not lead the decoder to read through the null pointer.
  std::unique_ptr<EncodableValue> value =
      StandardMessageCodec::GetInstance().DecodeMessage(nullptr, 12);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(value->IsNull());
}

TEST(StandardMessageCodecTest, EmptyMessageDecodesAsNullWithALine) {
  // A real address with size 0 separates this case from the null pointer, which prints nothing.
  const uint8_t byte = 1;
  ::testing::internal::CaptureStderr();
  std::unique_ptr<EncodableValue> value =
      StandardMessageCodec::GetInstance().DecodeMessage(&byte, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), Repeat(kInvalidRead, 1));
  EXPECT_TRUE(value->IsNull());
}

// Builds random values of every encodable alternative, nested a few levels.
class RandomValues {
 public:
  explicit RandomValues(uint32_t seed) : random_(seed) {}

  // Lists and maps, the last two kinds, are drawn only while depth is above 0, and their elements
  // get depth - 1, so the recursion ends. Next(3) puts at most three containers around a plain
  // value or typed list.
  EncodableValue Next(int depth) {
    const int kinds = depth > 0 ? 13 : 11;
    switch (Below(kinds)) {
      case 0:
        return EncodableValue();
      case 1:
        return EncodableValue(Below(2) == 1);
      case 2:
        return EncodableValue(static_cast<int32_t>(random_()));
      case 3:
        return EncodableValue(static_cast<int64_t>(Wide()));
      case 4:
        return EncodableValue(Double());
      case 5:
        // From 0 to 299 copies of one random byte, which need not be valid UTF-8. Lengths from 254
        // on also exercise the standard encoding's longer size prefix.
        return EncodableValue(std::string(Below(300), static_cast<char>(random_())));
      case 6:
        return EncodableValue(Array<uint8_t>([&] { return static_cast<uint8_t>(random_()); }));
      case 7:
        return EncodableValue(Array<int32_t>([&] { return static_cast<int32_t>(random_()); }));
      case 8:
        return EncodableValue(Array<int64_t>([&] { return static_cast<int64_t>(Wide()); }));
      case 9:
        return EncodableValue(Array<double>([&] { return Double(); }));
      case 10:
        // Narrowed before encoding, so the comparison is between exact floats.
        return EncodableValue(Array<float>([&] { return static_cast<float>(Double()); }));
      case 11: {
        EncodableList list;
        for (size_t i = Below(6); i > 0; --i) list.push_back(Next(depth - 1));
        return EncodableValue(std::move(list));
      }
      default: {
        EncodableMap map;
        // Of equal keys only the first is kept, so the map may have fewer entries than draws. The
        // language leaves open which of the two Next calls runs first, so one seed can give
        // different values with different compilers.
        for (size_t i = Below(6); i > 0; --i) map.emplace(Next(depth - 1), Next(depth - 1));
        return EncodableValue(std::move(map));
      }
    }
  }

 private:
  // The bound must not be 0. The result runs from 0 to bound - 1.
  size_t Below(size_t bound) { return random_() % bound; }
  // The cast widens the first half before the shift, so its bits are kept: halves 1 and 2 give
  // 0x100000002.
  uint64_t Wide() { return (static_cast<uint64_t>(random_()) << 32) | random_(); }
  // Always finite; a NaN would not equal itself and would fail the round-trip comparison.
  double Double() { return std::uniform_real_distribution<double>(-1e6, 1e6)(random_); }
  // Never empty: an empty typed list is written without the padding that its reader skips, so
  // inside a list it would not round-trip (see StandardCodecSerializerTest).
  template <typename T, typename Make>
  std::vector<T> Array(Make make) {
    std::vector<T> array(1 + Below(20));
    for (T& element : array) element = make();
    return array;
  }

  std::mt19937 random_;
};

TEST(StandardMessageCodecTest, RandomValuesRoundTrip) {
  const StandardMessageCodec& codec = StandardMessageCodec::GetInstance();
  // The fixed seed lets a failing case be repeated with the same build.
  RandomValues values(20261215);
  for (int i = 0; i < 300; ++i) {
    const EncodableValue value = values.Next(3);
    const std::vector<uint8_t> encoded = *codec.EncodeMessage(value);
    Decoded decoded = DecodeCapturing(encoded);
    // Stops at the first mismatch and prints its index and bytes, since later values depend on the
    // same generator.
    ASSERT_EQ(decoded.value, value) << "case " << i << ": " << Hex(encoded);
  }
}

}  // namespace
}  // namespace flutter::testing
