#include <cerrno>

#include "base/utf8.h"
#include "firebase_app/files/text_conversion.h"

namespace firebase {

// Malformed input becomes U+FFFD, so this never fails and `error` is never written.
std::wstring Utf8ToNative(const std::string& text, std::string* /*error*/) {
  return *tavrolin::Utf8ToWide(text, tavrolin::Utf8Policy::kReplace);
}

std::string NativeToUtf8(const wchar_t* text, int32_t length, std::string* error) {
  if (length == 0) return std::string();
  if (length < 0 || text == nullptr) {
    if (error != nullptr) *error = "NativeToUtf8 failed with code " + std::to_string(EINVAL);
    return std::string();
  }
  return *tavrolin::WideToUtf8(std::wstring_view(text, static_cast<size_t>(length)),
                               tavrolin::WidePolicy::kReplace);
}

}  // namespace firebase
