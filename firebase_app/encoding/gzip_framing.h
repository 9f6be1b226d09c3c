// The framing of one gzip member (RFC 1952) around raw deflate data: the header that compression
// writes, the header reader used by decompression, and the 8-byte footer.
#ifndef FIREBASE_APP_ENCODING_GZIP_FRAMING_H_
#define FIREBASE_APP_ENCODING_GZIP_FRAMING_H_

#include <cstddef>
#include <cstdint>

namespace firebase {

// The fixed header that compression writes: magic, method 8 (deflate), no flags, modification
// time 0, extra flags 2, operating system 255 (unknown).
constexpr size_t kGzipHeaderSize = 10;
extern const uint8_t kGzipHeader[kGzipHeaderSize];

// CRC-32 of the uncompressed data, then its length modulo 2^32, both little-endian.
constexpr size_t kGzipFooterSize = 8;

enum class GzipHeaderStatus { kComplete, kIncomplete, kInvalid };

// Reads the header at the start of `data`: magic 1F 8B, method 8, flags, six fixed bytes, then
// the optional extra field, name, comment and header CRC that the flags announce (skipped, not
// checked). On kComplete stores the header's length in `*header_size`. kIncomplete means `data`
// ends inside the header; kInvalid that its first three bytes are not 1F 8B 08.
GzipHeaderStatus ParseGzipHeader(const uint8_t* data, size_t size, size_t* header_size);

// Writes the footer for `crc` and `length` to `out[0..7]`.
void WriteGzipFooter(uint32_t crc, uint32_t length, uint8_t* out);

// Little-endian 32-bit value at `data[0..3]`.
uint32_t ReadLittleEndian32(const uint8_t* data);

}  // namespace firebase

#endif  // FIREBASE_APP_ENCODING_GZIP_FRAMING_H_
