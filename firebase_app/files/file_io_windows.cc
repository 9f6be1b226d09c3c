#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

#include "firebase_app/files/file_io.h"
#include "firebase_app/files/text_conversion.h"

namespace firebase {
namespace {

// Sets errno as _wfopen would for the system error of a failed CreateFileW.
void SetErrnoFromLastError() {
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      errno = ENOENT;
      break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      errno = EACCES;
      break;
    default:
      errno = EIO;
  }
}

// Opens `path` for reading in byte mode, sharing read, write and delete access: a stored file is
// replaced by a rename (MoveFileExW) while a reader, in this or another process, holds it open,
// and the rename fails with a sharing violation against any handle that does not allow delete.
std::FILE* OpenSharedForReading(const std::wstring& path) {
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    SetErrnoFromLastError();
    return nullptr;
  }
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

// FileRenameInfoEx, which mingw-w64 declares only for Windows 10 1709 targets.
constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

// Renames `from` over `to` with POSIX semantics (Windows 10 1709 and later, on NTFS): unlike
// MoveFileExW, this replaces `to` also while other handles that share delete access hold it open.
// False where the system or file system does not offer it, or on any other failure.
bool ReplaceWithPosixSemantics(const std::wstring& from, const std::wstring& to) {
  const HANDLE source = CreateFileW(from.c_str(), DELETE | SYNCHRONIZE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (source == INVALID_HANDLE_VALUE) return false;
  std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + to.size() * sizeof(wchar_t));
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  info->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
  info->RootDirectory = nullptr;
  info->FileNameLength = static_cast<DWORD>(to.size() * sizeof(wchar_t));
  std::memcpy(info->FileName, to.c_str(), (to.size() + 1) * sizeof(wchar_t));
  const bool renamed = SetFileInformationByHandle(source, kFileRenameInfoEx, info,
                                                  static_cast<DWORD>(buffer.size())) != 0;
  CloseHandle(source);
  return renamed;
}

}  // namespace

std::FILE* OpenFileUtf8(const std::string& path, const char* mode) {
  const std::wstring wide_path = Utf8ToNative(path);
  const std::wstring wide_mode = Utf8ToNative(mode);
  if (wide_path.empty() || wide_mode.empty()) {
    errno = EINVAL;
    return nullptr;
  }
  if (std::strcmp(mode, "rb") == 0) return OpenSharedForReading(wide_path);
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
  if (ReplaceWithPosixSemantics(wide_from, wide_to)) return true;
  return MoveFileExW(wide_from.c_str(), wide_to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void RemoveFileUtf8(const std::string& path) {
  const std::wstring wide_path = Utf8ToNative(path);
  if (!wide_path.empty()) DeleteFileW(wide_path.c_str());
}

}  // namespace firebase
