// The serializer of the standard message codec: maps EncodableValue to its wire form and back.
//
// Wire form of one value: a tag byte, then its payload. Numbers are in host byte order; sizes
// take 1, 3 or 5 bytes; padding aligns to offsets from the start of the message. An empty typed
// list is written without padding, while the reader aligns after every typed list's size; as the
// last value of a message it reads back as written, elsewhere the reader may skip bytes of the
// value after it (the peer's wire form, kept as is).
//
// Extension: a subclass adds record types by overriding WriteValue and ReadValueOfType, using
// tags above 14. Its WriteValue writes its tag with WriteByte and the record's fields as one
// ordinary value through WriteValue, handing every other value to the base. Its ReadValueOfType
// reads its own tags' nested value with ReadValue, handing every other tag to the base. The base
// writes and reads list elements, map keys and map values through the virtual operations, so
// records may appear at any depth.
//
// Serializers are stateless and may be used by any number of threads at once. Failures never
// throw: they write an error line (error_lines.h) and the value decodes as null (or zeros).
//
// Untrusted input. Decoding n bytes takes time and memory in proportion to n, whatever they are:
// - Nesting is bounded: a list, map or ReadValue nested more than kMaxNestingDepth levels deep
//   writes "Nesting deeper than 128 in StandardCodecSerializer::ReadValueOfType", decodes as
//   null and stops the reader, so the values already read are kept and nothing more is read.
//   A subclass must read nested values through ReadValue (not by calling ReadValueOfType on a
//   tag of its own reading) for the bound to cover them.
// - A truncated message decodes as if failed reads yielded zeros, with one error line per failed
//   read, as long as the reader plays the failures out (see ByteBufferStreamReader); once it
//   stops, strings and typed lists still to be read come out empty, and lists and maps keep the
//   entries read so far.
#ifndef CLIENT_WRAPPER_CODEC_STANDARD_CODEC_SERIALIZER_H_
#define CLIENT_WRAPPER_CODEC_STANDARD_CODEC_SERIALIZER_H_

#include <cstddef>
#include <cstdint>

#include "client_wrapper/codec/byte_streams.h"
#include "client_wrapper/codec/encodable_value.h"

namespace flutter {

class StandardCodecSerializer {
 public:
  static constexpr int kMaxNestingDepth = 128;

  virtual ~StandardCodecSerializer();

  StandardCodecSerializer(const StandardCodecSerializer&) = delete;
  StandardCodecSerializer& operator=(const StandardCodecSerializer&) = delete;

  // The process-wide default serializer, created on first use.
  static const StandardCodecSerializer& GetInstance();

  // Writes one encoded value. A CustomEncodableValue reaching this base implementation writes
  // the byte 0 and an error line.
  virtual void WriteValue(const EncodableValue& value, ByteStreamWriter* stream) const;

  // Decodes the payload of a value whose tag byte `type` has already been read. An unknown tag
  // (above 14) writes an error line and decodes as null.
  virtual EncodableValue ReadValueOfType(uint8_t type, ByteStreamReader* stream) const;

  // Reads a tag byte and decodes the value it starts through the virtual ReadValueOfType.
  EncodableValue ReadValue(ByteStreamReader* stream) const;

 protected:
  StandardCodecSerializer();

  // The size field: below 254 one byte; up to 65535 the byte 254 and 16 bits; otherwise the byte
  // 255 and the low 32 bits.
  size_t ReadSize(ByteStreamReader* stream) const;
  void WriteSize(size_t size, ByteStreamWriter* stream) const;
};

}  // namespace flutter

#endif  // CLIENT_WRAPPER_CODEC_STANDARD_CODEC_SERIALIZER_H_
