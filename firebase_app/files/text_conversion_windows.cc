#include <windows.h>

#include <climits>

#include "firebase_app/files/text_conversion.h"

namespace firebase {
namespace {

void SetError(std::string* error, const char* text, long number) {
  if (error != nullptr) *error = text + std::to_string(number);
}

}  // namespace

// Both directions go through the UTF-8 code page with flags 0, so malformed input is converted
// (to U+FFFD) rather than rejected.
std::wstring Utf8ToNative(const std::string& text, std::string* error) {
  if (text.empty()) return std::wstring();
  if (text.size() > INT_MAX) {
    SetError(error, "Utf8ToNative failed with code ", ERROR_INVALID_PARAMETER);
    return std::wstring();
  }
  const int length = static_cast<int>(text.size());
  const int needed = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  if (needed <= 0) {
    SetError(error, "Utf8ToNative failed with code ", static_cast<long>(GetLastError()));
    return std::wstring();
  }
  std::wstring native(static_cast<size_t>(needed) + 1, L'\0');
  const int written = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, &native[0], needed);
  if (written < 1 || written > needed || native[needed] != L'\0') {
    SetError(error, "Utf8ToNative failed: MultiByteToWideChar returned ", written);
    return std::wstring();
  }
  native.resize(static_cast<size_t>(written));
  return native;
}

std::string NativeToUtf8(const wchar_t* text, int32_t length, std::string* error) {
  if (length == 0) return std::string();
  if (length < 0 || text == nullptr) {
    SetError(error, "NativeToUtf8 failed with code ", ERROR_INVALID_PARAMETER);
    return std::string();
  }
  const int needed = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) {
    SetError(error, "NativeToUtf8 failed with code ", static_cast<long>(GetLastError()));
    return std::string();
  }
  std::string utf8(static_cast<size_t>(needed) + 1, '\0');
  const int written =
      WideCharToMultiByte(CP_UTF8, 0, text, length, &utf8[0], needed, nullptr, nullptr);
  if (written < 1 || written > needed || utf8[needed] != '\0') {
    SetError(error, "NativeToUtf8 failed: WideCharToMultiByte returned ", written);
    return std::string();
  }
  utf8.resize(static_cast<size_t>(written));
  return utf8;
}

}  // namespace firebase
