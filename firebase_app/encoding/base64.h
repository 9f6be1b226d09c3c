// Base64 text encoding of byte strings, in the standard and the web-safe alphabet.
//
// Every function reads `input` completely before it writes `*output`, so both may name the same
// string. Functions are stateless and may be called from any thread.
#ifndef FIREBASE_APP_ENCODING_BASE64_H_
#define FIREBASE_APP_ENCODING_BASE64_H_

#include <string>

namespace firebase {

// Encoders. Each returns false only when `output` is null. The unpadded forms drop the trailing
// '=' characters that the padded forms write.
bool EncodeBase64(const std::string& input, std::string* output);
bool EncodeBase64WebSafe(const std::string& input, std::string* output);
bool EncodeBase64Padded(const std::string& input, std::string* output);
bool EncodeBase64WebSafePadded(const std::string& input, std::string* output);

// Decodes text in either alphabet (mixed freely), padded or not. Returns false when `output` is
// null or `input` is not valid base64; `*output` is then unspecified.
bool DecodeBase64(const std::string& input, std::string* output);

}  // namespace firebase

#endif  // FIREBASE_APP_ENCODING_BASE64_H_
