// Abstract byte streams that the standard codec reads messages from and writes them to.
//
// Readers and writers are short-lived objects made for one message and used by one thread.
// Failures are not exceptions: a reader that cannot satisfy a read writes a line to standard
// error and leaves the destination as it was (see ByteBufferStreamReader).
#ifndef CLIENT_WRAPPER_CODEC_BYTE_STREAMS_H_
#define CLIENT_WRAPPER_CODEC_BYTE_STREAMS_H_

#include <cstddef>
#include <cstdint>

namespace flutter {

class ByteStreamReader {
 public:
  virtual ~ByteStreamReader() = default;

  // Reads one byte; 0 when none is left.
  virtual uint8_t ReadByte() = 0;
  // Copies the next `length` bytes to `buffer`; copies nothing when fewer are left.
  virtual void ReadBytes(uint8_t* buffer, size_t length) = 0;
  // Moves the position forward to the next multiple of `alignment`, measured from the start of
  // the message.
  virtual void ReadAlignment(uint8_t alignment) = 0;

  // Limits for untrusted input. They follow the operations above, which keep their slots.
  //
  // Bytes between the position and the end of the input; 0 once the position is at or past it.
  virtual size_t RemainingBytes() const = 0;
  // Accounts for a read of `length` bytes that the input does not hold, exactly as a failing
  // ReadByte or ReadBytes does. Returns true when the read is played out as a failure (an error
  // line; the caller goes on with zeros), false when the reader has stopped instead because
  // reads past the end went beyond its allowance; the caller then ends the value in hand.
  virtual bool ReadPastEnd(size_t length) = 0;
  // Accounts for `count` one-byte reads that the input does not hold, exactly as `count` calls
  // of ReadPastEnd(1) do, and returns how many of them were played out before the reader
  // stopped. A reader may write their lines in one go.
  virtual size_t ReadPastEndRepeatedly(size_t count) {
    size_t played = 0;
    while (played < count && ReadPastEnd(1)) ++played;
    return played;
  }
  // Stops the reader without a line: from now on every read fails silently and ReadPastEnd
  // returns false, so a decoder finishes the values in hand without reading further.
  virtual void Stop() = 0;

  // Each makes one ReadBytes into a zero-initialised value, so a failed read yields 0.
  int32_t ReadInt32() {
    int32_t value = 0;
    ReadBytes(reinterpret_cast<uint8_t*>(&value), sizeof(value));
    return value;
  }
  int64_t ReadInt64() {
    int64_t value = 0;
    ReadBytes(reinterpret_cast<uint8_t*>(&value), sizeof(value));
    return value;
  }
  double ReadDouble() {
    double value = 0;
    ReadBytes(reinterpret_cast<uint8_t*>(&value), sizeof(value));
    return value;
  }
};

class ByteStreamWriter {
 public:
  virtual ~ByteStreamWriter() = default;

  virtual void WriteByte(uint8_t byte) = 0;
  virtual void WriteBytes(const uint8_t* bytes, size_t length) = 0;
  // Pads with zero bytes until the output's length is a multiple of `alignment`.
  virtual void WriteAlignment(uint8_t alignment) = 0;

  // Each makes one WriteBytes of the value's bytes in host order.
  void WriteInt32(int32_t value) {
    WriteBytes(reinterpret_cast<const uint8_t*>(&value), sizeof(value));
  }
  void WriteInt64(int64_t value) {
    WriteBytes(reinterpret_cast<const uint8_t*>(&value), sizeof(value));
  }
  void WriteDouble(double value) {
    WriteBytes(reinterpret_cast<const uint8_t*>(&value), sizeof(value));
  }
};

}  // namespace flutter

#endif  // CLIENT_WRAPPER_CODEC_BYTE_STREAMS_H_
