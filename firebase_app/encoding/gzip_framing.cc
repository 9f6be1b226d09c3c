/*
 * Reads and writes the bytes that surround deflate data in a gzip member. The header reader moves
 * one offset over the fixed part and then over each optional part its flags announce, checking the
 * remaining size before each read. The footer writer and the 32-bit reader use the same byte
 * order.
 */
#include "firebase_app/encoding/gzip_framing.h"

namespace firebase {
namespace {

constexpr uint8_t kMagic[] = {0x1F, 0x8B, 0x08};
constexpr size_t kFlagsOffset = 3;
constexpr size_t kFixedPartSize = 10;  // magic, flags, time, extra flags, operating system

constexpr uint8_t kFlagHeaderCrc = 1 << 1;
constexpr uint8_t kFlagExtra = 1 << 2;
constexpr uint8_t kFlagName = 1 << 3;
constexpr uint8_t kFlagComment = 1 << 4;

// Moves `*offset` past the zero-terminated text that starts there; false when no zero follows.
bool SkipZeroTerminated(const uint8_t* data, size_t size, size_t* offset) {
  for (size_t i = *offset; i < size; ++i) {
    if (data[i] == 0) {
      *offset = i + 1;
      return true;
    }
  }
  return false;
}

}  // namespace

const uint8_t kGzipHeader[kGzipHeaderSize] = {0x1F, 0x8B, 0x08, 0x00, 0x00,
                                              0x00, 0x00, 0x00, 0x02, 0xFF};

GzipHeaderStatus ParseGzipHeader(const uint8_t* data, size_t size, size_t* header_size) {
  for (size_t i = 0; i < sizeof(kMagic); ++i) {
    // Checking byte by byte separates a short but plausible start, such as 1F alone, from a wrong
    // one, which is invalid at any length.
    if (i >= size) return GzipHeaderStatus::kIncomplete;
    if (data[i] != kMagic[i]) return GzipHeaderStatus::kInvalid;
  }
  if (size < kFixedPartSize) return GzipHeaderStatus::kIncomplete;
  const uint8_t flags = data[kFlagsOffset];
  size_t offset = kFixedPartSize;
  if (flags & kFlagExtra) {
    // The offset never passes `size`, so this subtraction cannot wrap around.
    if (size - offset < 2) return GzipHeaderStatus::kIncomplete;
    // The length is stored low byte first: 04 01 means 260.
    const size_t extra_size = data[offset] | (static_cast<size_t>(data[offset + 1]) << 8);
    offset += 2;
    if (size - offset < extra_size) return GzipHeaderStatus::kIncomplete;
    offset += extra_size;
  }
  // The optional parts must be skipped in this order, since each one starts where the previous one
  // ends.
  if ((flags & kFlagName) && !SkipZeroTerminated(data, size, &offset)) {
    return GzipHeaderStatus::kIncomplete;
  }
  if ((flags & kFlagComment) && !SkipZeroTerminated(data, size, &offset)) {
    return GzipHeaderStatus::kIncomplete;
  }
  if (flags & kFlagHeaderCrc) {
    if (size - offset < 2) return GzipHeaderStatus::kIncomplete;
    offset += 2;
  }
  *header_size = offset;
  return GzipHeaderStatus::kComplete;
}

void WriteGzipFooter(uint32_t crc, uint32_t length, uint8_t* out) {
  for (int i = 0; i < 4; ++i) {
    // The lowest byte goes first: 0x12345678 is written as 78 56 34 12.
    out[i] = static_cast<uint8_t>(crc >> (8 * i));
    out[4 + i] = static_cast<uint8_t>(length >> (8 * i));
  }
}

uint32_t ReadLittleEndian32(const uint8_t* data) {
  // Widening before the shift matters for the top byte, which would otherwise be shifted into the
  // sign bit of an int.
  return static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8) |
         (static_cast<uint32_t>(data[2]) << 16) | (static_cast<uint32_t>(data[3]) << 24);
}

}  // namespace firebase
