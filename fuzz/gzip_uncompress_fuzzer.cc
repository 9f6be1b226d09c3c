// Uncompress and UncompressToNewBuffer on arbitrary input, with and without gzip framing: no
// out-of-bounds access, no allocation beyond the caller's maximum, and a gzip member that
// decompresses compresses back to one that decompresses to the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "firebase_app/encoding/zlib_wrapper.h"

namespace {

constexpr uint32_t kMaxOutput = 1 << 16;

void CheckGzipRoundTrip(const uint8_t* data, uint32_t size) {
  firebase::ZLib zlib;
  zlib.SetGzipFraming();
  std::vector<uint8_t> compressed(size + size / 1000 + 40);
  uint32_t compressed_len = static_cast<uint32_t>(compressed.size());
  if (zlib.Compress(compressed.data(), &compressed_len, data, size) != Z_OK) std::abort();
  std::vector<uint8_t> restored(size + 1);
  uint32_t restored_len = size;
  if (zlib.Uncompress(restored.data(), &restored_len, compressed.data(), compressed_len) != Z_OK ||
      restored_len != size || !std::equal(data, data + size, restored.begin())) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const bool gzip = data[0] & 1;
  const uint8_t* source = data + 1;
  const auto source_len = static_cast<uint32_t>(size - 1);

  firebase::ZLib zlib;
  if (gzip) zlib.SetGzipFraming();
  std::vector<uint8_t> out(kMaxOutput);
  uint32_t out_len = kMaxOutput;
  const int result = zlib.Uncompress(out.data(), &out_len, source, source_len);
  if (out_len > kMaxOutput) std::abort();
  if (!gzip) return 0;
  if (result == Z_OK) CheckGzipRoundTrip(out.data(), out_len);

  std::unique_ptr<uint8_t[]> buffer;
  uint32_t buffer_size = kMaxOutput;
  const int new_buffer_result =
      zlib.UncompressToNewBuffer(&buffer, &buffer_size, source, source_len);
  // A member that fits the maximum decompresses the same way into either buffer.
  if ((new_buffer_result == Z_OK) != (result == Z_OK)) std::abort();
  if ((new_buffer_result == Z_OK) != (buffer != nullptr)) std::abort();
  if (new_buffer_result == Z_OK &&
      (buffer_size != out_len || !std::equal(out.begin(), out.begin() + out_len, buffer.get()))) {
    std::abort();
  }
  return 0;
}
