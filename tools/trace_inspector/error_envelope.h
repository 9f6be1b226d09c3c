// Whether a channel reply is an error envelope: a list of three, [code, message, details], whose
// first element, the code, is a string. The trace tools look at its first bytes only: a list
// (tag 12) of three (size 3) starting with a string (tag 7). Inline: the statistics ask it of
// every answer in a trace. Pure functions; any thread.
#ifndef TOOLS_ERROR_ENVELOPE_H_
#define TOOLS_ERROR_ENVELOPE_H_

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include "codec_text/hex_digits.h"

namespace trace_inspector {

inline constexpr uint8_t kErrorEnvelopeStart[] = {0x0c, 0x03, 0x07};

// From the reply's bytes.
inline bool IsErrorEnvelope(const std::vector<uint8_t>& reply) {
  return reply.size() >= std::size(kErrorEnvelopeStart) &&
         std::equal(std::begin(kErrorEnvelopeStart), std::end(kErrorEnvelopeStart), reply.begin());
}

// The same bytes as one number, as ReadHexDigits reads their hex digits.
constexpr unsigned ErrorEnvelopeStartAsNumber() {
  unsigned number = 0;
  for (uint8_t byte : kErrorEnvelopeStart) number = number << 8 | byte;
  return number;
}

// From the reply's bytes in hex, as a trace line holds them.
inline bool IsErrorEnvelopeHex(std::string_view reply_hex) {
  unsigned start = 0;
  return codec_text::ReadHexDigits(reply_hex, 2 * std::size(kErrorEnvelopeStart), &start) &&
         start == ErrorEnvelopeStartAsNumber();
}

}  // namespace trace_inspector

#endif  // TOOLS_ERROR_ENVELOPE_H_
