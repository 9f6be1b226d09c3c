#include <windows.h>

#include <climits>

#include "base/utf8.h"
#include "firebase_app/files/text_conversion.h"

namespace firebase {
namespace {

void SetError(std::string* error, const char* text, long number) {
  if (error != nullptr) *error = text + std::to_string(number);
}

}  // namespace

// Both directions replace malformed input with U+FFFD, as the system's UTF-8 code page does with
// flags 0, and take at most INT_MAX units, as its calls do.
std::wstring Utf8ToNative(const std::string& text, std::string* error) {
  if (text.size() > INT_MAX) {
    SetError(error, "Utf8ToNative failed with code ", ERROR_INVALID_PARAMETER);
    return std::wstring();
  }
  return *tavrolin::Utf8ToWide(text, tavrolin::Utf8Policy::kReplace);
}

std::string NativeToUtf8(const wchar_t* text, int32_t length, std::string* error) {
  if (length == 0) return std::string();
  if (length < 0 || text == nullptr) {
    SetError(error, "NativeToUtf8 failed with code ", ERROR_INVALID_PARAMETER);
    return std::string();
  }
  return *tavrolin::WideToUtf8(std::wstring_view(text, static_cast<size_t>(length)),
                               tavrolin::WidePolicy::kReplace);
}

}  // namespace firebase
