#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>

#include "firebase_app/files/file_io.h"
#include "firebase_app/files/text_conversion.h"

namespace firebase {

std::FILE* OpenFileUtf8(const std::string& path, const char* mode) {
  const std::wstring wide_path = Utf8ToNative(path);
  const std::wstring wide_mode = Utf8ToNative(mode);
  if (wide_path.empty() || wide_mode.empty()) return nullptr;
  return _wfopen(wide_path.c_str(), wide_mode.c_str());
}

std::FILE* CreateFileBesideUtf8(const std::string& path, std::string* temporary_path) {
  const std::wstring wide_path = Utf8ToNative(path);
  if (wide_path.empty()) return nullptr;
  const size_t separator = wide_path.find_last_of(L"/\\");
  const std::wstring folder =
      separator == std::wstring::npos ? std::wstring(L".") : wide_path.substr(0, separator);
  // Creates "tmpXXXX.tmp" with a number no file in the folder has.
  wchar_t name[MAX_PATH];
  if (GetTempFileNameW(folder.c_str(), L"tmp", 0, name) == 0) return nullptr;
  std::FILE* file = _wfopen(name, L"wb");
  if (!file) {
    DeleteFileW(name);
    return nullptr;
  }
  *temporary_path = NativeToUtf8(name, static_cast<int32_t>(std::wcslen(name)));
  return file;
}

bool SyncFileToDisk(std::FILE* file) {
  return std::fflush(file) == 0 && _commit(_fileno(file)) == 0;
}

bool ReplaceFileUtf8(const std::string& from, const std::string& to) {
  const std::wstring wide_from = Utf8ToNative(from);
  const std::wstring wide_to = Utf8ToNative(to);
  if (wide_from.empty() || wide_to.empty()) return false;
  return MoveFileExW(wide_from.c_str(), wide_to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void RemoveFileUtf8(const std::string& path) {
  const std::wstring wide_path = Utf8ToNative(path);
  if (!wide_path.empty()) DeleteFileW(wide_path.c_str());
}

}  // namespace firebase
