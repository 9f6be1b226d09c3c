/*
 * Checks which codec object GetInstance hands out, also when several threads ask at once, and what
 * the default codec makes of null, empty and random input. Null and empty input both decode to a
 * null value, so those tests capture standard error to tell the silent case from the reported one.
 * The round trip draws from RandomValues, encodes, and decodes again through DecodeCapturing.
 */
#include "client_wrapper/codec/standard_message_codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "client_wrapper/codec/testing/codec_test_support.h"

namespace flutter::testing {
namespace {

TEST(StandardMessageCodecTest, GetInstanceReturnsOneCodecPerSerializer) {
  class OtherSerializer : public StandardCodecSerializer {};
  // Static because the registry keeps a codec pointing at this serializer until the process ends,
  // and uses its address as the key.
  static const OtherSerializer other;
  const StandardMessageCodec& standard = StandardMessageCodec::GetInstance();
  EXPECT_EQ(&standard, &StandardMessageCodec::GetInstance(nullptr));
  EXPECT_EQ(&standard, &StandardMessageCodec::GetInstance(&StandardCodecSerializer::GetInstance()));
  EXPECT_EQ(&StandardMessageCodec::GetInstance(&other), &StandardMessageCodec::GetInstance(&other));
  EXPECT_NE(&StandardMessageCodec::GetInstance(&other), &standard);
}

TEST(StandardMessageCodecTest, GetInstanceIsSafeFromManyThreads) {
  class Serializer : public StandardCodecSerializer {};
  constexpr int kThreads = 4;
  constexpr int kSerializers = 4;
  static const Serializer serializers[kSerializers];
  const StandardMessageCodec* seen[kThreads][kSerializers] = {};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&seen, t] {
      for (int s = 0; s < kSerializers; ++s) {
        seen[t][s] = &StandardMessageCodec::GetInstance(&serializers[s]);
      }
    });
  }
  // Joining first makes the plain writes to seen visible here; the threads needed no lock there
  // because each fills its own row.
  for (std::thread& thread : threads) thread.join();
  for (int t = 1; t < kThreads; ++t) {
    for (int s = 0; s < kSerializers; ++s) EXPECT_EQ(seen[t][s], seen[0][s]);
  }
}

TEST(StandardMessageCodecTest, NullPointerDecodesAsNullSilently) {
  ::testing::internal::CaptureStderr();
  std::unique_ptr<EncodableValue> value =
      StandardMessageCodec::GetInstance().DecodeMessage(nullptr, 12);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(value->IsNull());
}

TEST(StandardMessageCodecTest, EmptyMessageDecodesAsNullWithALine) {
  // A real address with size zero gets past the null check, so the failure comes from reading the
  // type byte.
  const uint8_t byte = 1;
  ::testing::internal::CaptureStderr();
  std::unique_ptr<EncodableValue> value =
      StandardMessageCodec::GetInstance().DecodeMessage(&byte, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), Repeat(kInvalidRead, 1));
  EXPECT_TRUE(value->IsNull());
}

TEST(StandardMessageCodecTest, RandomValuesRoundTrip) {
  const StandardMessageCodec& codec = StandardMessageCodec::GetInstance();
  RandomValues values(20261215);
  for (int i = 0; i < 300; ++i) {
    // Depth 3 allows at most three containers inside one another.
    const EncodableValue value = values.Next(3);
    const std::vector<uint8_t> encoded = *codec.EncodeMessage(value);
    Decoded decoded = DecodeCapturing(encoded);
    ASSERT_EQ(decoded.value, value) << "case " << i << ": " << Hex(encoded);
  }
}

}  // namespace
}  // namespace flutter::testing
