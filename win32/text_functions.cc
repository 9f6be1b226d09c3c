// UTF-8 to and from UTF-16 (UTF-32 on Linux) as Windows offers it.

#include <windows.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <string_view>

#include "base/utf8.h"

namespace {

// The `count` characters at `text`; -1: up to and including its terminator.
template <typename Char>
std::basic_string_view<Char> CountedText(const Char* text, int count) {
  return std::basic_string_view<Char>(
      text, count < 0 ? std::char_traits<Char>::length(text) + 1 : static_cast<size_t>(count));
}

// Hands `converted` to the caller as the conversion functions do: its size when `capacity` is 0,
// else a copy into `out`; 0 with ERROR_INSUFFICIENT_BUFFER when it does not fit, and with
// ERROR_INVALID_PARAMETER when its size exceeds an int.
template <typename Char>
int CopyConverted(const std::basic_string<Char>& converted, Char* out, int capacity) {
  if (converted.size() > INT_MAX) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const int size = static_cast<int>(converted.size());
  if (capacity == 0) return size;
  if (size > capacity) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::copy(converted.begin(), converted.end(), out);
  return size;
}

}  // namespace

extern "C" {

int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                               LPWSTR lpWideCharStr, int cchWideChar) {
  if (CodePage != CP_UTF8 || (dwFlags & ~MB_ERR_INVALID_CHARS) != 0 || lpMultiByteStr == nullptr ||
      cbMultiByte == 0 || cchWideChar < 0 || (lpWideCharStr == nullptr && cchWideChar != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Without the flag each byte of a malformed sequence becomes U+FFFD.
  const std::optional<std::wstring> wide = tavrolin::Utf8ToWide(
      CountedText(lpMultiByteStr, cbMultiByte), (dwFlags & MB_ERR_INVALID_CHARS) != 0
                                                    ? tavrolin::Utf8Policy::kReject
                                                    : tavrolin::Utf8Policy::kReplaceEachByte);
  if (!wide) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  return CopyConverted(*wide, lpWideCharStr, cchWideChar);
}

int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                               LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                               BOOL* lpUsedDefaultChar) {
  // UTF-8 takes no default character, as on Windows.
  if (CodePage != CP_UTF8 || (dwFlags & ~WC_ERR_INVALID_CHARS) != 0 || lpWideCharStr == nullptr ||
      cchWideChar == 0 || cbMultiByte < 0 || (lpMultiByteStr == nullptr && cbMultiByte != 0) ||
      lpDefaultChar != nullptr || lpUsedDefaultChar != nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Without the flag each unit that is no scalar value becomes U+FFFD.
  const std::optional<std::string> utf8 =
      tavrolin::WideToUtf8(CountedText(lpWideCharStr, cchWideChar),
                           (dwFlags & WC_ERR_INVALID_CHARS) != 0 ? tavrolin::WidePolicy::kReject
                                                                 : tavrolin::WidePolicy::kReplace);
  if (!utf8) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  return CopyConverted(*utf8, lpMultiByteStr, cbMultiByte);
}

}  // extern "C"
