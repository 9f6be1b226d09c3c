// Byte streams over memory: a reader over a borrowed byte buffer and a writer that appends to a
// borrowed byte vector. Both are made for one message on one thread.
#ifndef CLIENT_WRAPPER_BYTE_BUFFER_STREAMS_H_
#define CLIENT_WRAPPER_BYTE_BUFFER_STREAMS_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "client_wrapper/byte_streams.h"

namespace flutter {

// Reads from `size` bytes at `bytes`, which must outlive the reader.
//
// A read that the remaining bytes cannot satisfy writes the line
// "Invalid read in StandardCodecByteStreamReader" to standard error, copies nothing and leaves
// the position where it was; ReadByte then returns 0. Such failures are played out this way while
// they add up to at most the input's size plus kMissingInputAllowance bytes (a failed read of n
// bytes counts n, at least 1). The failure that goes beyond that writes its line and stops the
// reader (see ByteStreamReader::Stop), so no input, however hostile, makes a decoder loop or
// allocate more than in proportion to its size.
class ByteBufferStreamReader : public ByteStreamReader {
 public:
  static constexpr size_t kMissingInputAllowance = 1024;

  ByteBufferStreamReader(const uint8_t* bytes, size_t size);

  uint8_t ReadByte() override;
  void ReadBytes(uint8_t* buffer, size_t length) override;
  void ReadAlignment(uint8_t alignment) override;
  size_t RemainingBytes() const override;
  bool ReadPastEnd(size_t length) override;
  void Stop() override;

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
class ByteBufferStreamWriter : public ByteStreamWriter {
 public:
  explicit ByteBufferStreamWriter(std::vector<uint8_t>* buffer);

  void WriteByte(uint8_t byte) override;
  void WriteBytes(const uint8_t* bytes, size_t length) override;
  void WriteAlignment(uint8_t alignment) override;

 private:
  std::vector<uint8_t>* buffer_;
};

}  // namespace flutter

#endif  // CLIENT_WRAPPER_BYTE_BUFFER_STREAMS_H_
