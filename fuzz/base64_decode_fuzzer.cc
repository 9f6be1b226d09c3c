// DecodeBase64 on arbitrary text: never reads or writes out of bounds, and what it accepts
// re-encodes to text that decodes to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "firebase_app/encoding/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string decoded;
  if (!firebase::DecodeBase64(text, &decoded)) return 0;
  // Each group of up to 4 characters yields up to 3 bytes.
  if (decoded.size() > (text.size() + 3) / 4 * 3) std::abort();
  std::string encoded;
  std::string again;
  firebase::EncodeBase64WebSafe(decoded, &encoded);
  if (!firebase::DecodeBase64(encoded, &again) || again != decoded) std::abort();
  firebase::EncodeBase64Padded(decoded, &encoded);
  if (!firebase::DecodeBase64(encoded, &again) || again != decoded) std::abort();
  return 0;
}
