/*
 * Implements how the memory reader handles alignment, failed reads and stopping, and how the
 * memory writer pads and grows. Inline reads that run short land in ReadPastEnd, which charges an
 * allowance shared with ReadPastEndRepeatedly. A charge above what is left calls Stop, which hides
 * the unread bytes and silences later failures.
 */
#include "client_wrapper/codec/byte_buffer_streams.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "client_wrapper/codec/error_lines.h"

namespace flutter {

ByteBufferStreamReader::ByteBufferStreamReader(const uint8_t* bytes, size_t size)
    : bytes_(bytes), size_(size), missing_allowance_(size + kMissingInputAllowance) {}

void ByteBufferStreamReader::ReadAlignment(uint8_t alignment) {
  if (alignment == 0) return;
  const size_t misalignment = location_ % alignment;
  // At offset 5 with alignment 4 the misalignment is 1, so the position moves by 3 to 8.
  if (misalignment != 0) location_ += alignment - misalignment;
}

namespace {

constexpr char kInvalidReadLine[] = "Invalid read in StandardCodecByteStreamReader\n";

// Writes `count` invalid-read lines, a block of them per write.
void WriteInvalidReadLines(size_t count) {
  constexpr size_t kLineLength = sizeof(kInvalidReadLine) - 1;
  constexpr size_t kLinesPerBlock = 64;
  static const std::string block = [] {
    std::string lines;
    for (size_t i = 0; i < kLinesPerBlock; ++i) lines += kInvalidReadLine;
    return lines;
  }();
  while (count > 0) {
    const size_t lines = std::min(count, kLinesPerBlock);
    WriteErrorLines(std::string_view(block.data(), lines * kLineLength));
    count -= lines;
  }
}

}  // namespace

bool ByteBufferStreamReader::ReadPastEnd(size_t length) {
  if (stopped_) return false;
  // A zero-length read beyond the end still costs 1, so repeating it uses up the allowance.
  const size_t charge = std::max<size_t>(length, 1);
  WriteInvalidReadLines(1);
  if (charge > missing_allowance_) {
    Stop();
    return false;
  }
  missing_allowance_ -= charge;
  return true;
}

size_t ByteBufferStreamReader::ReadPastEndRepeatedly(size_t count) {
  if (stopped_ || count == 0) return 0;
  // With 2 units left and a count of 5, 2 reads play out, 3 lines are written and 2 is returned.
  const size_t played = std::min(count, missing_allowance_);
  missing_allowance_ -= played;
  // The read that goes beyond the allowance writes its line too, then stops the reader.
  const bool stops = played < count;
  WriteInvalidReadLines(stops ? played + 1 : played);
  if (stops) Stop();
  return played;
}

void ByteBufferStreamReader::Stop() {
  stopped_ = true;
  missing_allowance_ = 0;
  // The minimum keeps size_ from growing when alignment has already carried the position past the
  // end.
  size_ = std::min(size_, location_);
}

ByteBufferStreamWriter::ByteBufferStreamWriter(std::vector<uint8_t>* buffer) : buffer_(buffer) {}

void ByteBufferStreamWriter::GrowFor(size_t length) {
  const size_t needed = buffer_->size() + length;
  const size_t doubled = 2 * buffer_->capacity();
  buffer_->reserve(needed <= doubled ? doubled : needed + kTailRoom);
}

void ByteBufferStreamWriter::WriteAlignment(uint8_t alignment) {
  if (alignment == 0) return;
  while (buffer_->size() % alignment != 0) WriteByte(0);
}

}  // namespace flutter
