#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <random>
#include <string_view>
#include <vector>

#include "firebase_app/files/file_io.h"
#include "firebase_app/files/file_names.h"
#include "firebase_app/files/text_conversion.h"

namespace firebase {
namespace {

// Every file is opened sharing read, write and delete access (see OpenFileUtf8).
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Whether `handle` is a file on disk and not a folder (nor a pipe, console or device).
bool IsRegularFile(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information;
  return GetFileType(handle) == FILE_TYPE_DISK &&
         GetFileInformationByHandle(handle, &information) &&
         (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Why CreateFileW failed for `path`.
FileOpenFailure OpenFailureFor(const std::wstring& path) {
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
    return FileOpenFailure::kNotFound;
  }
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
             ? FileOpenFailure::kNotRegularFile
             : FileOpenFailure::kOther;
}

// The folder of the file at `path`: "." for a bare name.
std::wstring FolderOf(const std::wstring& path) {
  const size_t separator = path.find_last_of(L"/\\");
  return separator == std::wstring::npos ? std::wstring(L".") : path.substr(0, separator);
}

// Characters of the unique part of a temporary file name, as mkstemp picks them on POSIX.
constexpr char kUniqueCharacters[] =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Names tried before CreateFileBesideUtf8 gives up: each is taken with a chance of at most the
// number of temporary files present in 62^6.
constexpr int kTemporaryNameAttempts = 100;

// FileRenameInfoEx, which mingw-w64 declares only for Windows 10 1709 targets.
constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

// Renames `from` over `to` with POSIX semantics (Windows 10 1709 and later, on NTFS): unlike
// MoveFileExW, this replaces `to` also while other handles that share delete access hold it open.
// False where the system or file system does not offer it, or on any other failure.
bool ReplaceWithPosixSemantics(const std::wstring& from, const std::wstring& to) {
  const HANDLE source = CreateFileW(from.c_str(), DELETE | SYNCHRONIZE, kShareAll, nullptr,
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

// Files are opened sharing read, write and delete access: a stored file is replaced by a rename
// (MoveFileExW) while a reader, in this or another process, holds it open, and the rename fails
// with a sharing violation against any handle that does not allow delete. Opening a named pipe
// does not wait for it (a busy pipe fails at once).
std::FILE* OpenFileUtf8(const std::string& path, FileAccess access, FileOpenFailure* failure) {
  FileOpenFailure ignored;
  if (!failure) failure = &ignored;
  *failure = FileOpenFailure::kNone;
  const std::wstring wide_path = Utf8ToNative(path);
  if (wide_path.empty()) {
    *failure = FileOpenFailure::kOther;
    return nullptr;
  }
  const bool update = access == FileAccess::kUpdate;
  // FILE_FLAG_BACKUP_SEMANTICS opens a folder too, so that it is told apart from a file.
  const HANDLE handle = CreateFileW(
      wide_path.c_str(), update ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ, kShareAll, nullptr,
      access == FileAccess::kReadCreating ? OPEN_ALWAYS : OPEN_EXISTING,
      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    *failure = OpenFailureFor(wide_path);
    return nullptr;
  }
  if (!IsRegularFile(handle)) {
    CloseHandle(handle);
    *failure = FileOpenFailure::kNotRegularFile;
    return nullptr;
  }
  const int descriptor = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle),
                                         (update ? _O_RDWR : _O_RDONLY) | _O_BINARY);
  if (descriptor == -1) {
    CloseHandle(handle);
    *failure = FileOpenFailure::kOther;
    return nullptr;
  }
  std::FILE* file = _fdopen(descriptor, update ? "r+b" : "rb");
  if (file == nullptr) {
    _close(descriptor);  // also closes the handle
    *failure = FileOpenFailure::kOther;
  }
  return file;
}

size_t FileNameLength(std::string_view name) {
  size_t units = 0;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) ++units;  // Each character's first byte: one unit.
    if (byte >= 0xF0) ++units;           // Beyond the first plane: a surrogate pair.
  }
  return units;
}

bool TruncateFile(std::FILE* file, long size) {
  return std::fflush(file) == 0 && _chsize_s(_fileno(file), size) == 0;
}

bool IsReadOnlyFileUtf8(const std::string& path) {
  const std::wstring wide_path = Utf8ToNative(path);
  if (wide_path.empty()) return false;
  const DWORD attributes = GetFileAttributesW(wide_path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return false;
  }
  // Windows refuses writes to a read-only file to everyone; Wine lets a process running as root
  // write it all the same, so the attribute is looked at first.
  if (attributes & FILE_ATTRIBUTE_READONLY) return true;
  // The system answers for the access control list; a file held open by another program (a
  // sharing violation) is not refused by it.
  const HANDLE handle = CreateFileW(wide_path.c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    CloseHandle(handle);
    return false;
  }
  return GetLastError() == ERROR_ACCESS_DENIED;
}

std::string ResolveLinksUtf8(const std::string& path) {
  const std::wstring wide_path = Utf8ToNative(path);
  if (wide_path.empty()) return path;
  const DWORD attributes = GetFileAttributesW(wide_path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return path;
  }
  // Opening follows the link; no access is asked for, so no sharing mode stands in the way.
  const HANDLE handle = CreateFileW(wide_path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return path;
  std::vector<wchar_t> final_path(MAX_PATH);
  DWORD length = 0;
  for (;;) {
    length = GetFinalPathNameByHandleW(handle, final_path.data(),
                                       static_cast<DWORD>(final_path.size()), VOLUME_NAME_DOS);
    if (length < final_path.size()) break;
    final_path.resize(length + 1);  // too small: `length` is the size needed
  }
  CloseHandle(handle);
  if (length == 0) return path;
  std::wstring resolved(final_path.data(), length);
  // "\\?\C:\..." names a drive path and "\\?\UNC\server\..." a share; both work without
  // the prefix, which the messages and folder lookups need not see.
  constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
  constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";
  if (resolved.compare(0, kLongUncPrefix.size(), kLongUncPrefix) == 0) {
    resolved = L"\\\\" + resolved.substr(kLongUncPrefix.size());
  } else if (resolved.compare(0, kLongPrefix.size(), kLongPrefix) == 0) {
    resolved = resolved.substr(kLongPrefix.size());
  }
  return NativeToUtf8(resolved.c_str(), static_cast<int32_t>(resolved.size()));
}

std::FILE* CreateFileBesideUtf8(const std::string& path, std::string_view owner_name,
                                std::string* temporary_path) {
  const std::wstring wide_path = Utf8ToNative(path);
  if (wide_path.empty()) return nullptr;
  const std::wstring stem =
      FolderOf(wide_path) + L"\\" + Utf8ToNative(TemporaryFileNamePrefix(owner_name));
  std::random_device seed;
  std::mt19937 random(seed());
  std::uniform_int_distribution<size_t> pick(0, sizeof(kUniqueCharacters) - 2);
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    std::wstring name = stem;
    for (size_t i = 0; i < kTemporaryFileNameUniquePart; ++i) {
      name += static_cast<wchar_t>(kUniqueCharacters[pick(random)]);
    }
    // Shared as every stored file is, so that the rename over the stored file is not refused.
    const HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS) continue;
      return nullptr;
    }
    const int descriptor =
        _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_WRONLY | _O_BINARY);
    std::FILE* file = descriptor == -1 ? nullptr : _fdopen(descriptor, "wb");
    if (!file) {
      if (descriptor == -1) {
        CloseHandle(handle);
      } else {
        _close(descriptor);  // also closes the handle
      }
      DeleteFileW(name.c_str());
      return nullptr;
    }
    *temporary_path = NativeToUtf8(name.c_str(), static_cast<int32_t>(name.size()));
    return file;
  }
  return nullptr;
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

void RemoveStaleFilesBesideUtf8(const std::string& path, std::string_view owner_name,
                                std::chrono::seconds age) {
  const std::wstring wide_path = Utf8ToNative(path);
  if (wide_path.empty()) return;
  const std::wstring folder = FolderOf(wide_path);
  const std::string prefix = TemporaryFileNamePrefix(owner_name);
  const std::wstring pattern = folder + L"\\" + Utf8ToNative(prefix) + L"*";
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  const auto ticks = [](const FILETIME& time) {
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  };
  constexpr uint64_t kTicksPerSecond = 10000000;  // FILETIME counts 100-nanosecond steps
  const uint64_t oldest_kept = ticks(now) - static_cast<uint64_t>(age.count()) * kTicksPerSecond;
  do {
    // The pattern also matches short (8.3) names and longer names: the long name decides.
    const std::string name =
        NativeToUtf8(found.cFileName, static_cast<int32_t>(std::wcslen(found.cFileName)));
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
        IsTemporaryFileName(name, prefix) && ticks(found.ftLastWriteTime) < oldest_kept) {
      DeleteFileW((folder + L"\\" + found.cFileName).c_str());
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

}  // namespace firebase
