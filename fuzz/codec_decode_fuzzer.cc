// Decodes arbitrary bytes with the standard codec, then encodes the result again. Decoding must
// stay within time and memory in proportion to the input (the fuzzer's timeout and RSS limit
// catch any escape), whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <memory>
#include <vector>

#include "client_wrapper/codec/encodable_value.h"
#include "client_wrapper/codec/standard_message_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The codec's error lines are expected here; discarding them keeps the fuzzer fast.
  static const bool quiet = [] {
    std::cerr.rdbuf(nullptr);
    return true;
  }();
  (void)quiet;
  const flutter::StandardMessageCodec& codec = flutter::StandardMessageCodec::GetInstance();
  std::unique_ptr<flutter::EncodableValue> value = codec.DecodeMessage(data, size);
  std::unique_ptr<std::vector<uint8_t>> encoded = codec.EncodeMessage(*value);
  // An encoded value always starts with its tag byte.
  if (encoded->empty()) __builtin_trap();
  return 0;
}
