/*
 * Walks a borrowed byte buffer with a single offset, and appends to a borrowed vector on the
 * writing side. A satisfied read advances the offset; a failed one goes through ReadPastEnd, which
 * charges a shared allowance and calls Stop once a charge exceeds it. Both sides measure alignment
 * from the start of their buffer.
 */
#include "client_wrapper/byte_buffer_streams.h"

#include <algorithm>
#include <cstring>
#include <iostream>

namespace flutter {

ByteBufferStreamReader::ByteBufferStreamReader(const uint8_t* bytes, size_t size)
    : bytes_(bytes), size_(size), missing_allowance_(size + kMissingInputAllowance) {}

uint8_t ByteBufferStreamReader::ReadByte() {
  if (location_ < size_) return bytes_[location_++];
  ReadPastEnd(1);
  return 0;
}

void ByteBufferStreamReader::ReadBytes(uint8_t* buffer, size_t length) {
  // Testing location_ first keeps the subtraction from wrapping after alignment has passed the
  // end; comparing length with the difference avoids overflow in location_ + length.
  if (location_ > size_ || length > size_ - location_) {
    ReadPastEnd(length);
    return;
  }
  if (length > 0) std::memcpy(buffer, bytes_ + location_, length);
  location_ += length;
}

void ByteBufferStreamReader::ReadAlignment(uint8_t alignment) {
  if (alignment == 0) return;
  const size_t misalignment = location_ % alignment;
  // At offset 5 with alignment 4 the misalignment is 1, so the position moves 3 to 8.
  if (misalignment != 0) location_ += alignment - misalignment;
}

size_t ByteBufferStreamReader::RemainingBytes() const {
  return location_ < size_ ? size_ - location_ : 0;
}

bool ByteBufferStreamReader::ReadPastEnd(size_t length) {
  if (stopped_) return false;
  // Charging at least 1 makes repeated zero-length failures use up the allowance too.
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
  // With size_ pulled back to location_, RemainingBytes gives 0; the minimum keeps size_ from
  // growing when alignment has passed the end.
  size_ = std::min(size_, location_);
}

ByteBufferStreamWriter::ByteBufferStreamWriter(std::vector<uint8_t>* buffer) : buffer_(buffer) {}

void ByteBufferStreamWriter::WriteByte(uint8_t byte) { buffer_->push_back(byte); }

void ByteBufferStreamWriter::WriteBytes(const uint8_t* bytes, size_t length) {
  buffer_->insert(buffer_->end(), bytes, bytes + length);
}

void ByteBufferStreamWriter::WriteAlignment(uint8_t alignment) {
  if (alignment == 0) return;
  while (buffer_->size() % alignment != 0) WriteByte(0);
}

}  // namespace flutter
