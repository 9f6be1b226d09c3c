// Channel messages as text and back, with the standard codec extended by the Firebase core
// plugin's records (core_record_text.h): what the codec tool and the sample application print
// and read. Pure functions; any thread.
#ifndef CODEC_TEXT_MESSAGE_TEXT_H_
#define CODEC_TEXT_MESSAGE_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace codec_text {

// The text form of the value `bytes` hold; "empty" when there are none (an empty reply), and
// "not decodable: <hex>" when a record inside is malformed. A truncated or unknown value shows
// what could be read, after the codec's own error line on the standard error stream.
std::string MessageText(const uint8_t* bytes, size_t size);

// The message of a value in the text form. On failure returns false and sets `error`.
bool MessageFromText(const std::string& text, std::vector<uint8_t>* bytes, std::string* error);

// Lower-case hex digit pairs separated by `separator`.
std::string HexText(const uint8_t* bytes, size_t size, const char* separator);

}  // namespace codec_text

#endif  // CODEC_TEXT_MESSAGE_TEXT_H_
