// The error envelope of a channel reply: the list [code, message, details], code and message
// strings, details any value (null when there are none). Building, reading and recognising it
// live here alone, so that every plugin, reader and tool agrees on one format.
//
// Encoded with the standard codec (or an extension of it), an envelope starts with the list's
// tag, its size 3 and the code's string tag: kErrorEnvelopeStart. Recognising reads those bytes
// only, so that a tool can count error replies without decoding them.
//
// Pure functions; any thread.
#ifndef CLIENT_WRAPPER_CODEC_ERROR_ENVELOPE_H_
#define CLIENT_WRAPPER_CODEC_ERROR_ENVELOPE_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "client_wrapper/codec/encodable_value.h"

namespace flutter {

struct ErrorEnvelope {
  std::string code;
  std::string message;
  EncodableValue details;  // Null when there are none.
};

// [code, message, details], for a channel whose codec encodes it.
EncodableValue ErrorEnvelopeValue(std::string code, std::string message,
                                  EncodableValue details = EncodableValue());

// The envelope's bytes under the standard codec. `details` must hold standard values only.
std::vector<uint8_t> EncodeErrorEnvelope(std::string code, std::string message,
                                         EncodableValue details = EncodableValue());

// The envelope `value` holds; none unless it is a list of three whose first two elements are
// strings.
std::optional<ErrorEnvelope> ReadErrorEnvelope(const EncodableValue& value);

// The first bytes of every encoded envelope: list tag, size 3, string tag.
inline constexpr uint8_t kErrorEnvelopeStart[] = {0x0c, 0x03, 0x07};

// Whether encoded reply bytes start as an error envelope does. Reads the first
// std::size(kErrorEnvelopeStart) bytes only: every envelope passes, and so do bytes that merely
// start like one (a list of three whose first element is a string). Inline: trace statistics ask
// it of every answer.
inline bool StartsAsErrorEnvelope(const uint8_t* bytes, size_t size) {
  return size >= std::size(kErrorEnvelopeStart) &&
         std::equal(std::begin(kErrorEnvelopeStart), std::end(kErrorEnvelopeStart), bytes);
}

inline bool StartsAsErrorEnvelope(const std::vector<uint8_t>& bytes) {
  return StartsAsErrorEnvelope(bytes.data(), bytes.size());
}

}  // namespace flutter

#endif  // CLIENT_WRAPPER_CODEC_ERROR_ENVELOPE_H_
