// Helpers shared by the codec tests: hex byte strings and decoding with standard error captured.
#ifndef CLIENT_WRAPPER_CODEC_TESTING_CODEC_TEST_SUPPORT_H_
#define CLIENT_WRAPPER_CODEC_TESTING_CODEC_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "client_wrapper/codec/encodable_value.h"
#include "client_wrapper/codec/standard_message_codec.h"

namespace flutter::testing {

// "03 01 00" -> {0x03, 0x01, 0x00}; whitespace is ignored.
inline std::vector<uint8_t> Bytes(const std::string& hex) {
  std::string digits;
  for (char c : hex) {
    if (!std::isspace(static_cast<unsigned char>(c))) digits += c;
  }
  std::vector<uint8_t> bytes;
  // Testing i + 1 keeps substr on whole pairs and also copes with an empty string; a lone last
  // digit is dropped, so "03 1" gives {0x03}.
  for (size_t i = 0; i + 1 < digits.size(); i += 2) {
    bytes.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

inline std::string Hex(const std::vector<uint8_t>& bytes) {
  std::string hex;
  // Room for a space, two digits and the terminator; {0x03, 0x0A} becomes "03 0A".
  char pair[4];
  for (uint8_t byte : bytes) {
    std::snprintf(pair, sizeof(pair), hex.empty() ? "%02X" : " %02X", byte);
    hex += pair;
  }
  return hex;
}

// What a decode produced: the value and everything written to standard error.
struct Decoded {
  EncodableValue value;
  std::string errors;
};

// The codec must return a value, since the result is dereferenced unchecked. An empty vector may
// have a null data(), which decodes silently, so a test that needs the empty-message error has to
// pass a real pointer itself.
inline Decoded DecodeCapturing(
    const std::vector<uint8_t>& bytes,
    const StandardMessageCodec& codec = StandardMessageCodec::GetInstance()) {
  ::testing::internal::CaptureStderr();
  std::unique_ptr<EncodableValue> value = codec.DecodeMessage(bytes.data(), bytes.size());
  return {std::move(*value), ::testing::internal::GetCapturedStderr()};
}

// Ends every copy with a newline, as the error stream does: Repeat("x", 2) is "x\nx\n", and zero
// times gives an empty string.
inline std::string Repeat(const std::string& line, size_t times) {
  std::string lines;
  for (size_t i = 0; i < times; ++i) lines += line + "\n";
  return lines;
}

inline const std::string kInvalidRead = "Invalid read in StandardCodecByteStreamReader";

// Builds random values of every encodable alternative, nested a few levels.
class RandomValues {
 public:
  explicit RandomValues(uint32_t seed) : random_(seed) {}

  EncodableValue Next(int depth) {
    // At depth 0 the draw is 0 to 10, which leaves out the list (11) and the map (12). Containers
    // pass depth - 1 to their elements, so the recursion must end.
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
        // One random byte repeated 0 to 299 times, which covers lengths on both sides of 254,
        // where the standard encoding's size no longer fits in one byte.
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
        return EncodableValue(Array<float>([&] { return static_cast<float>(Double()); }));
      case 11: {
        EncodableList list;
        for (size_t i = Below(6); i > 0; --i) list.push_back(Next(depth - 1));
        return EncodableValue(std::move(list));
      }
      default: {
        EncodableMap map;
        // Keys can be containers too. emplace drops a pair whose key is already present, so the
        // map may end up smaller than the number drawn.
        for (size_t i = Below(6); i > 0; --i) map.emplace(Next(depth - 1), Next(depth - 1));
        return EncodableValue(std::move(map));
      }
    }
  }

 private:
  // The bound must not be zero; results run from 0 to bound - 1.
  size_t Below(size_t bound) { return random_() % bound; }
  // The cast comes before the shift because shifting a 32-bit value by 32 would be undefined.
  uint64_t Wide() { return (static_cast<uint64_t>(random_()) << 32) | random_(); }
  // Finite values only: a NaN would compare unequal to itself and break round-trip checks.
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

}  // namespace flutter::testing

#endif  // CLIENT_WRAPPER_CODEC_TESTING_CODEC_TEST_SUPPORT_H_
