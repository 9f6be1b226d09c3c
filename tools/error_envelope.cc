/*
 * Recognizes an error envelope by its first three bytes, compared directly with a reply's bytes
 * or, for hex text, as one number read from six digits.
 */
#include "tools/error_envelope.h"

#include <algorithm>
#include <iterator>

#include "codec_text/hex_digits.h"

namespace trace_inspector {
namespace {

constexpr uint8_t kErrorEnvelopeStart[] = {0x0c, 0x03, 0x07};

// The same bytes as one number, as ReadHexDigits reads their hex digits.
constexpr unsigned StartAsNumber() {
  // Each step shifts by one byte: 0x0c, then 0x0c03, then 0x0c0307.
  unsigned number = 0;
  for (uint8_t byte : kErrorEnvelopeStart) number = number << 8 | byte;
  return number;
}

}  // namespace

bool IsErrorEnvelope(const std::vector<uint8_t>& reply) {
  // The size is checked first, as std::equal would read past the end of a shorter reply.
  return reply.size() >= std::size(kErrorEnvelopeStart) &&
         std::equal(std::begin(kErrorEnvelopeStart), std::end(kErrorEnvelopeStart), reply.begin());
}

bool IsErrorEnvelopeHex(std::string_view reply_hex) {
  unsigned start = 0;
  return codec_text::ReadHexDigits(reply_hex, 2 * std::size(kErrorEnvelopeStart), &start) &&
         start == StartAsNumber();
}

}  // namespace trace_inspector
