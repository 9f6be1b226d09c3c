// Whether a channel reply is an error envelope: a list of three, [code, message, details], whose
// first element, the code, is a string. The trace tools look at its first bytes only: a list
// (tag 12) of three (size 3) starting with a string (tag 7). Pure functions; any thread.
#ifndef TOOLS_ERROR_ENVELOPE_H_
#define TOOLS_ERROR_ENVELOPE_H_

#include <cstdint>
#include <string_view>
#include <vector>

namespace trace_inspector {

// From the reply's bytes.
bool IsErrorEnvelope(const std::vector<uint8_t>& reply);
// From the reply's bytes in hex, as a trace line holds them.
bool IsErrorEnvelopeHex(std::string_view reply_hex);

}  // namespace trace_inspector

#endif  // TOOLS_ERROR_ENVELOPE_H_
