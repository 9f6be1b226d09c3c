// Why a configuration text is not valid, in words its user can act on: for the explanation that
// goes with an app that could not be created (the log keeps the parser's own text).
//
// Pure functions; any thread.
#ifndef FIREBASE_APP_APP_CONFIG_DIAGNOSIS_H_
#define FIREBASE_APP_APP_CONFIG_DIAGNOSIS_H_

#include <string>
#include <string_view>

namespace firebase {

// Says why the parser refused `text` (the whole file, NUL bytes included), given its error text
// `parser_error`: UTF-16 text (a UTF-16 byte order mark or NUL bytes), text that is not UTF-8,
// an empty text, text that is not JSON (where the parser stopped, and why), or JSON whose key
// holds the wrong kind of value for the configuration file's layout (the key's path, such as
// "client[0].client_info", what it holds and what it needs). Any other refusal is reported with
// the parser's text. The schema is the embedded configuration schema.
std::string DescribeInvalidConfig(std::string_view text, const std::string& parser_error);

}  // namespace firebase

#endif  // FIREBASE_APP_APP_CONFIG_DIAGNOSIS_H_
