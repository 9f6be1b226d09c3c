#include <windows.h>
#include <winternl.h>

#include <atomic>
#include <optional>
#include <utility>

#include "base/utf8.h"
#include "engine/log_file_io.h"

namespace engine {
namespace {

// The generic meaning of the Windows errors a user can act on; others keep their system code.
std::error_code ErrorFrom(DWORD code) {
  switch (code) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return std::make_error_code(std::errc::permission_denied);
    case ERROR_WRITE_PROTECT:
      return std::make_error_code(std::errc::read_only_file_system);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return std::make_error_code(std::errc::no_space_on_device);
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      return std::make_error_code(std::errc::file_exists);
    case ERROR_FILENAME_EXCED_RANGE:
      return std::make_error_code(std::errc::filename_too_long);
    default:
      return std::error_code(static_cast<int>(code), std::system_category());
  }
}

std::error_code LastError() { return ErrorFrom(GetLastError()); }

std::optional<std::wstring> Wide(const std::string& path) {
  std::optional<std::wstring> wide = tavrolin::Utf8ToWide(path, tavrolin::Utf8Policy::kReject);
  if (wide && wide->empty()) return std::nullopt;
  return wide;
}

// Where the lock lives: one byte far beyond any end a log reaches, so that it never stands in
// the way of a write (Windows byte-range locks are binding).
OVERLAPPED LockPlace() {
  OVERLAPPED place{};
  place.OffsetHigh = 0x7FFFFFFF;
  return place;
}

// The file's index on its volume, which a rename keeps and which no other file of the volume has
// while it exists; false with `*code` set when it cannot be read. Asked of the file system alone:
// the volume's serial number beside it (GetFileInformationByHandle) is asked of the mount manager
// under Wine, at a cost of 0.15 to 0.6 ms a call, against 2 us for the index.
bool ReadFileIndex(HANDLE handle, ULONGLONG* index, DWORD* code) {
  FILE_INTERNAL_INFORMATION information{};
  IO_STATUS_BLOCK status{};
  const NTSTATUS result = NtQueryInformationFile(handle, &status, &information, sizeof(information),
                                                 FileInternalInformation);
  if (!NT_SUCCESS(result)) {
    *code = RtlNtStatusToDosError(result);
    return false;
  }
  *index = static_cast<ULONGLONG>(information.IndexNumber.QuadPart);
  return true;
}

}  // namespace

struct SharedAppendFile::Handle {
  HANDLE handle;
  ULONGLONG index;  // The open file's index, read once: it never changes.
};

std::unique_ptr<SharedAppendFile> SharedAppendFile::Open(const std::string& path,
                                                         OpenOutcome* outcome,
                                                         std::error_code* error) {
  const std::optional<std::wstring> wide = Wide(path);
  if (!wide) {
    *outcome = OpenOutcome::kFailed;
    *error = std::make_error_code(std::errc::invalid_argument);
    return nullptr;
  }
  // Append access alone: every write lands at the end as it is then. Read access: the lock needs
  // it. Sharing delete: other processes rename and replace the file while it is open. Opening a
  // named pipe never waits (a busy one fails at once).
  const HANDLE handle = CreateFileW(wide->c_str(), FILE_APPEND_DATA | FILE_READ_DATA | SYNCHRONIZE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    const DWORD attributes = GetFileAttributesW(wide->c_str());
    const bool folder =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    *outcome =
        folder || code == ERROR_PIPE_BUSY ? OpenOutcome::kNotRegularFile : OpenOutcome::kFailed;
    *error = ErrorFrom(code);
    return nullptr;
  }
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    *outcome = OpenOutcome::kNotRegularFile;
    return nullptr;
  }
  // A file whose index cannot be read could never be found at its path again.
  ULONGLONG index = 0;
  DWORD code = 0;
  if (!ReadFileIndex(handle, &index, &code)) {
    CloseHandle(handle);
    *outcome = OpenOutcome::kFailed;
    *error = ErrorFrom(code);
    return nullptr;
  }
  *outcome = OpenOutcome::kOpened;
  return std::unique_ptr<SharedAppendFile>(
      new SharedAppendFile(std::make_unique<Handle>(Handle{handle, index})));
}

SharedAppendFile::SharedAppendFile(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}

SharedAppendFile::~SharedAppendFile() { CloseHandle(handle_->handle); }

bool SharedAppendFile::Append(const char* data, size_t size, std::error_code* error) {
  DWORD written = 0;
  if (!WriteFile(handle_->handle, data, static_cast<DWORD>(size), &written, nullptr)) {
    *error = LastError();
    return false;
  }
  if (written != size) {
    *error = std::make_error_code(std::errc::no_space_on_device);
    return false;
  }
  return true;
}

bool SharedAppendFile::Size(uint64_t* size, std::error_code* error) const {
  LARGE_INTEGER length;
  if (!GetFileSizeEx(handle_->handle, &length)) {
    *error = LastError();
    return false;
  }
  *size = static_cast<uint64_t>(length.QuadPart);
  return true;
}

// The index alone tells the files apart: the file at the path is on the open file's volume unless
// a folder on the path was replaced by one of another volume meanwhile.
bool SharedAppendFile::IsNamedBy(const std::string& path) const {
  const std::optional<std::wstring> wide = Wide(path);
  if (!wide) return false;
  const HANDLE named = CreateFileW(wide->c_str(), FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  ULONGLONG index = 0;
  DWORD code = 0;
  const bool same = ReadFileIndex(named, &index, &code) && index == handle_->index;
  CloseHandle(named);
  return same;
}

// A byte-range lock: the system gives it back when its holder ends, however it ends.
bool SharedAppendFile::TryLock() {
  OVERLAPPED place = LockPlace();
  return LockFileEx(handle_->handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                    &place) != 0;
}

void SharedAppendFile::Unlock() {
  OVERLAPPED place = LockPlace();
  UnlockFileEx(handle_->handle, 0, 1, 0, &place);
}

MoveOutcome MoveReplacing(const std::string& from, const std::string& to, std::error_code* error) {
  const std::optional<std::wstring> wide_from = Wide(from);
  const std::optional<std::wstring> wide_to = Wide(to);
  if (!wide_from || !wide_to) {
    *error = std::make_error_code(std::errc::invalid_argument);
    return MoveOutcome::kFailed;
  }
  if (MoveFileExW(wide_from->c_str(), wide_to->c_str(), MOVEFILE_REPLACE_EXISTING)) {
    return MoveOutcome::kMoved;
  }
  DWORD code = GetLastError();
  if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) {
    return MoveOutcome::kSourceMissing;
  }
  if (code == ERROR_ACCESS_DENIED) {
    // A file that is open elsewhere cannot be replaced, but it can be renamed: it moves aside to
    // a name of its own and is deleted, which the system completes when its last holder closes
    // it.
    static std::atomic<unsigned> moved_aside{0};
    const std::wstring aside = *wide_to + L".old-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                               std::to_wstring(moved_aside++);
    if (MoveFileExW(wide_to->c_str(), aside.c_str(), 0)) {
      DeleteFileW(aside.c_str());
      if (MoveFileExW(wide_from->c_str(), wide_to->c_str(), 0)) return MoveOutcome::kMoved;
      code = GetLastError();
      if (code == ERROR_FILE_NOT_FOUND) return MoveOutcome::kSourceMissing;
    }
  }
  *error = ErrorFrom(code);
  return MoveOutcome::kFailed;
}

FolderState InspectFolder(const std::string& path) {
  const std::optional<std::wstring> wide = Wide(path);
  const DWORD attributes =
      wide ? GetFileAttributesW(wide->c_str()) : static_cast<DWORD>(INVALID_FILE_ATTRIBUTES);
  if (attributes == INVALID_FILE_ATTRIBUTES) return FolderState::kMissing;
  return attributes & FILE_ATTRIBUTE_DIRECTORY ? FolderState::kFolder : FolderState::kOther;
}

bool MakeFolder(const std::string& path, std::error_code* error) {
  const std::optional<std::wstring> wide = Wide(path);
  if (!wide) {
    *error = std::make_error_code(std::errc::invalid_argument);
    return false;
  }
  if (CreateDirectoryW(wide->c_str(), nullptr)) return true;
  *error = LastError();
  // Made meanwhile by another process: as good.
  return *error == std::errc::file_exists && InspectFolder(path) == FolderState::kFolder;
}

}  // namespace engine
