// Byte streams over memory: a reader over a borrowed byte buffer and a writer that appends to a
// borrowed byte vector. Both are made for one message on one thread. They are final and their
// per-byte operations are inline, so the serializer can call them directly when it sees one.
#ifndef CLIENT_WRAPPER_CODEC_BYTE_BUFFER_STREAMS_H_
#define CLIENT_WRAPPER_CODEC_BYTE_BUFFER_STREAMS_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "client_wrapper/codec/byte_streams.h"

namespace flutter {

// Reads from `size` bytes at `bytes`, which must outlive the reader.
//
// A read that the remaining bytes cannot satisfy writes the error line (error_lines.h)
// "Invalid read in StandardCodecByteStreamReader", copies nothing and leaves
// the position where it was; ReadByte then returns 0. Such failures are played out this way while
// they add up to at most the input's size plus kMissingInputAllowance bytes (a failed read of n
// bytes counts n, at least 1). The failure that goes beyond that writes its line and stops the
// reader (see ByteStreamReader::Stop), so no input, however hostile, makes a decoder loop or
// allocate more than in proportion to its size.
class ByteBufferStreamReader final : public ByteStreamReader {
 public:
  static constexpr size_t kMissingInputAllowance = 1024;

  ByteBufferStreamReader(const uint8_t* bytes, size_t size);

  uint8_t ReadByte() override {
    if (location_ < size_) return bytes_[location_++];
    ReadPastEnd(1);
    return 0;
  }
  void ReadBytes(uint8_t* buffer, size_t length) override {
    if (location_ > size_ || length > size_ - location_) {
      ReadPastEnd(length);
      return;
    }
    if (length > 0) std::memcpy(buffer, bytes_ + location_, length);
    location_ += length;
  }
  void ReadAlignment(uint8_t alignment) override;
  size_t RemainingBytes() const override { return location_ < size_ ? size_ - location_ : 0; }
  bool ReadPastEnd(size_t length) override;
  size_t ReadPastEndRepeatedly(size_t count) override;
  void Stop() override;

  // The next `length` bytes, which the caller has checked are there (length <= RemainingBytes());
  // the position moves past them. Lets bulk reads copy straight into their destination.
  const uint8_t* ReadInPlace(size_t length) {
    const uint8_t* bytes = bytes_ + location_;
    location_ += length;
    return bytes;
  }

 private:
  const uint8_t* bytes_;
  size_t size_;
  // Offset of the next byte from the start of the buffer; may pass size_ through alignment.
  size_t location_ = 0;
  // What failed reads may still count before the reader stops.
  size_t missing_allowance_;
  bool stopped_ = false;
};

// Appends to `*buffer`, which must outlive the writer. Never fails (short of memory).
class ByteBufferStreamWriter final : public ByteStreamWriter {
 public:
  explicit ByteBufferStreamWriter(std::vector<uint8_t>* buffer);

  void WriteByte(uint8_t byte) override { buffer_->push_back(byte); }
  void WriteBytes(const uint8_t* bytes, size_t length) override {
    if (length > buffer_->capacity() - buffer_->size()) GrowFor(length);
    buffer_->insert(buffer_->end(), bytes, bytes + length);
  }
  void WriteAlignment(uint8_t alignment) override;

 private:
  // Room left after a write larger than the buffer's doubling.
  static constexpr size_t kTailRoom = size_t{64} << 10;

  // Makes room for `length` more bytes: doubles the capacity, as the vector would, or, for a
  // write larger than that (a large string or typed list), reserves the write plus kTailRoom. So
  // the few values that follow a bulk write (the rest of its record or list) do not grow the
  // buffer again, which would copy it whole and hold it twice for a moment.
  void GrowFor(size_t length);

  std::vector<uint8_t>* buffer_;
};

}  // namespace flutter

#endif  // CLIENT_WRAPPER_CODEC_BYTE_BUFFER_STREAMS_H_
