/*
 * Implements the stream operations that are not inline: alignment, accounting for failed reads,
 * and buffer growth. The inline reads call ReadPastEnd on a shortfall, which draws on
 * missing_allowance_ until a charge exceeds it and Stop ends reading. The inline WriteBytes calls
 * GrowFor only when the spare capacity is too small.
 */
#include "client_wrapper/codec/byte_buffer_streams.h"

#include <algorithm>
#include <iostream>

namespace flutter {

ByteBufferStreamReader::ByteBufferStreamReader(const uint8_t* bytes, size_t size)
    : bytes_(bytes), size_(size), missing_allowance_(size + kMissingInputAllowance) {}

void ByteBufferStreamReader::ReadAlignment(uint8_t alignment) {
  if (alignment == 0) return;
  const size_t misalignment = location_ % alignment;
  if (misalignment != 0) location_ += alignment - misalignment;
}

bool ByteBufferStreamReader::ReadPastEnd(size_t length) {
  if (stopped_) return false;
  const size_t charge = std::max<size_t>(length, 1);
  std::cerr << "Invalid read in StandardCodecByteStreamReader" << std::endl;
  if (charge > missing_allowance_) {
    Stop();
    return false;
  }
  missing_allowance_ -= charge;
  return true;
}

void ByteBufferStreamReader::Stop() {
  stopped_ = true;
  missing_allowance_ = 0;
  size_ = std::min(size_, location_);
}

ByteBufferStreamWriter::ByteBufferStreamWriter(std::vector<uint8_t>* buffer) : buffer_(buffer) {}

void ByteBufferStreamWriter::GrowFor(size_t length) {
  const size_t needed = buffer_->size() + length;
  const size_t doubled = 2 * buffer_->capacity();
  // With size 6 and capacity 8, 4 more bytes need 10, so 16 are reserved; 100 more need 106, so
  // 106 + kTailRoom are.
  buffer_->reserve(needed <= doubled ? doubled : needed + kTailRoom);
}

void ByteBufferStreamWriter::WriteAlignment(uint8_t alignment) {
  if (alignment == 0) return;
  while (buffer_->size() % alignment != 0) WriteByte(0);
}

}  // namespace flutter
