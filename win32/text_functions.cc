// UTF-16 (UTF-32 on Linux) to UTF-8 conversion as Windows offers it.

#include <windows.h>

#include <climits>
#include <cstring>
#include <string>

#include "win32/utf8.h"

extern "C" {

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
  // -1: the string up to and including its terminator.
  const std::wstring wide = cchWideChar < 0
                                ? std::wstring(lpWideCharStr, std::wcslen(lpWideCharStr) + 1)
                                : std::wstring(lpWideCharStr, cchWideChar);
  std::string utf8;
  if ((dwFlags & WC_ERR_INVALID_CHARS) == 0) {
    utf8 = win32::WideToUtf8Replacing(wide);
  } else if (!win32::WideToUtf8(wide, &utf8)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  if (utf8.size() > INT_MAX) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const int size = static_cast<int>(utf8.size());
  if (cbMultiByte == 0) return size;
  if (size > cbMultiByte) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(lpMultiByteStr, utf8.data(), utf8.size());
  return size;
}

}  // extern "C"
