// An API key as it may be shown (in the sample application's window) or logged (in the host's
// log file): one form everywhere. Pure function; any thread.
#ifndef CODEC_TEXT_MASKED_API_KEY_H_
#define CODEC_TEXT_MASKED_API_KEY_H_

#include <string>

namespace codec_text {

// `key` as eight '*' and its last four characters (none of them when it is shorter than 12
// bytes), so that a screenshot or a log gives away neither the key nor its length; "(none)" when
// empty. Counts bytes: a key is ASCII.
std::string MaskedApiKey(const std::string& key);

// A command-line argument as it may be shown: "--api-key=<key>" with the key masked as above,
// any other argument as it is. The program takes the key as the argument after "--api-key" and
// refuses the joined form, but its error message and the logged command line must not give the
// key away either.
std::string WithJoinedApiKeyMasked(const std::string& argument);

}  // namespace codec_text

#endif  // CODEC_TEXT_MASKED_API_KEY_H_
