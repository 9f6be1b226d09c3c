// Helpers shared by the codec tests: hex byte strings and decoding with standard error captured.
#ifndef CLIENT_WRAPPER_CODEC_TEST_SUPPORT_H_
#define CLIENT_WRAPPER_CODEC_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "client_wrapper/encodable_value.h"
#include "client_wrapper/standard_message_codec.h"

namespace flutter::testing {

// "03 01 00" -> {0x03, 0x01, 0x00}; whitespace is ignored.
inline std::vector<uint8_t> Bytes(const std::string& hex) {
  std::string digits;
  for (char c : hex) {
    if (!std::isspace(static_cast<unsigned char>(c))) digits += c;
  }
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < digits.size(); i += 2) {
    bytes.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

inline std::string Hex(const std::vector<uint8_t>& bytes) {
  std::string hex;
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

inline Decoded DecodeCapturing(
    const std::vector<uint8_t>& bytes,
    const StandardMessageCodec& codec = StandardMessageCodec::GetInstance()) {
  ::testing::internal::CaptureStderr();
  std::unique_ptr<EncodableValue> value = codec.DecodeMessage(bytes.data(), bytes.size());
  return {std::move(*value), ::testing::internal::GetCapturedStderr()};
}

inline std::string Repeat(const std::string& line, size_t times) {
  std::string lines;
  for (size_t i = 0; i < times; ++i) lines += line + "\n";
  return lines;
}

inline const std::string kInvalidRead = "Invalid read in StandardCodecByteStreamReader";

}  // namespace flutter::testing

#endif  // CLIENT_WRAPPER_CODEC_TEST_SUPPORT_H_
