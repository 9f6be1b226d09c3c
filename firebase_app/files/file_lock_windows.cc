#include <windows.h>

#include <cstdint>
#include <cwctype>
#include <set>
#include <string>
#include <thread>

#include "base/mutex.h"
#include "firebase_app/files/file_lock.h"
#include "firebase_app/files/text_conversion.h"

namespace firebase {
namespace {

// LockFileEx and the mutex are waited on with failing-at-once attempts, repeated until the
// deadline, so that `give_up` is seen.
constexpr std::chrono::milliseconds kRetryInterval(2);

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Opens the existing file at `path` (following links) for locking: for reading and writing, or
// for reading alone where it may not be written. INVALID_HANDLE_VALUE on failure.
HANDLE OpenExisting(const std::wstring& path) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_ACCESS_DENIED) return file;
  return CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The name of the mutex that stands for the folder `path`: the same for every spelling that
// differs only in letter case or a trailing separator, at most MAX_PATH characters.
std::wstring MutexNameForFolder(std::wstring path) {
  while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  uint64_t hash = 14695981039346656037ull;  // FNV-1a over the folded UTF-16 units
  for (wchar_t c : path) {
    if (c == L'/') c = L'\\';
    hash = (hash ^ static_cast<uint16_t>(std::towlower(c))) * 1099511628211ull;
  }
  wchar_t name[64];
  swprintf(name, 64, L"Local\\tavrolin-folder-lock-%016llx", static_cast<unsigned long long>(hash));
  return name;
}

// The folder mutexes this process holds, by name. A Windows mutex is recursive, so it alone would
// let a second FileLock of the thread that holds it in; a name here keeps every other FileLock of
// the process out, as the mutex keeps other processes out.
class HeldFolderMutexes {
 public:
  // Whether `name` was free in this process; it is then held until Release.
  bool TryHold(const std::wstring& name) TAVROLIN_EXCLUDES(mutex_) {
    tavrolin::MutexLock lock(mutex_);
    return names_.insert(name).second;
  }

  void Release(const std::wstring& name) TAVROLIN_EXCLUDES(mutex_) {
    tavrolin::MutexLock lock(mutex_);
    names_.erase(name);
  }

 private:
  tavrolin::Mutex mutex_;
  std::set<std::wstring> names_ TAVROLIN_GUARDED_BY(mutex_);
};

// Never destroyed: a FileLock may end while the process exits.
HeldFolderMutexes& HeldInThisProcess() {
  static HeldFolderMutexes* const held = new HeldFolderMutexes;
  return *held;
}

}  // namespace

FileLock::~FileLock() {
  if (handle_ == -1) return;
  const HANDLE handle = reinterpret_cast<HANDLE>(handle_);
  if (is_mutex_ && held_) {
    ReleaseMutex(handle);
    HeldInThisProcess().Release(mutex_name_);
  }
  CloseHandle(handle);  // releases a file's lock
}

FileLock::Outcome FileLock::Acquire(const std::string& path, std::chrono::milliseconds limit,
                                    const std::atomic<bool>* give_up) {
  const std::wstring wide_path = Utf8ToNative(path);
  if (wide_path.empty()) return Outcome::kUnavailable;
  HANDLE file = OpenExisting(wide_path);
  if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND) {
    // FILE_FLAG_OPEN_REPARSE_POINT with CREATE_NEW: made here or not at all; a dangling link at
    // `path` is not followed.
    file = CreateFileW(wide_path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                       CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    // Another holder made it first.
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) {
      file = OpenExisting(wide_path);
    }
  }
  if (file == INVALID_HANDLE_VALUE) return Outcome::kUnavailable;
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    CloseHandle(file);
    return Outcome::kUnavailable;
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
  return Wait(limit, give_up);
}

FileLock::Outcome FileLock::AcquireFolder(const std::string& path, std::chrono::milliseconds limit,
                                          const std::atomic<bool>* give_up) {
  const std::wstring wide_path = Utf8ToNative(path);
  if (wide_path.empty()) return Outcome::kUnavailable;
  const DWORD attributes = GetFileAttributesW(wide_path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return Outcome::kUnavailable;
  }
  std::wstring name = MutexNameForFolder(wide_path);
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
  if (mutex == nullptr) return Outcome::kUnavailable;
  handle_ = reinterpret_cast<std::intptr_t>(mutex);
  is_mutex_ = true;
  mutex_name_ = std::move(name);
  const Outcome outcome = Wait(limit, give_up);
  held_ = outcome == Outcome::kLocked;
  return outcome;
}

FileLock::Outcome FileLock::Wait(std::chrono::milliseconds limit,
                                 const std::atomic<bool>* give_up) {
  const HANDLE handle = reinterpret_cast<HANDLE>(handle_);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (is_mutex_) {
      if (HeldInThisProcess().TryHold(mutex_name_)) {
        // A mutex whose holder ended without releasing it (WAIT_ABANDONED) is taken over.
        const DWORD waited = WaitForSingleObject(handle, 0);
        if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) return Outcome::kLocked;
        HeldInThisProcess().Release(mutex_name_);  // another process holds it
      }
    } else {
      OVERLAPPED first_byte = {};
      if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                     &first_byte)) {
        return Outcome::kLocked;
      }
    }
    if (give_up && *give_up) return Outcome::kGivenUp;
    if (std::chrono::steady_clock::now() >= deadline) return Outcome::kTimedOut;
    std::this_thread::sleep_for(kRetryInterval);
  }
}

}  // namespace firebase
