#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "firebase_app/file_io.h"
#include "firebase_app/text_conversion.h"

namespace firebase {
namespace {

// Opens `path` for reading in byte mode, sharing read, write and delete access: a stored file is
// replaced by a rename (MoveFileExW) while a reader, in this or another process, holds it open,
// and the rename fails with a sharing violation against any handle that does not allow delete.
std::FILE* OpenSharedForReading(const std::wstring& path) {
  const HANDLE handle =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  const int descriptor =
      _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (descriptor == -1) {
    CloseHandle(handle);
    return nullptr;
  }
  std::FILE* file = _fdopen(descriptor, "rb");
  if (file == nullptr) _close(descriptor);  // also closes the handle
  return file;
}

}  // namespace

std::FILE* OpenFileUtf8(const std::string& path, const char* mode) {
  const std::wstring wide_path = Utf8ToNative(path);
  const std::wstring wide_mode = Utf8ToNative(mode);
  if (wide_path.empty() || wide_mode.empty()) return nullptr;
  if (std::strcmp(mode, "rb") == 0) return OpenSharedForReading(wide_path);
  return _wfopen(wide_path.c_str(), wide_mode.c_str());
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
