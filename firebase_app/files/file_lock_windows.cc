#include <windows.h>

#include <thread>

#include "firebase_app/files/file_lock.h"
#include "firebase_app/files/text_conversion.h"

namespace firebase {
namespace {

// LockFileEx waits without a time limit: a failing-at-once attempt is repeated until the
// deadline.
constexpr std::chrono::milliseconds kRetryInterval(2);

}  // namespace

FileLock::~FileLock() {
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));  // releases the lock
}

FileLock::Outcome FileLock::Acquire(const std::string& path, std::chrono::milliseconds limit,
                                    const std::atomic<bool>* give_up) {
  const std::wstring wide_path = Utf8ToNative(path);
  if (wide_path.empty()) return Outcome::kUnavailable;
  const HANDLE file = CreateFileW(wide_path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Outcome::kUnavailable;
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return Outcome::kUnavailable;
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    OVERLAPPED first_byte = {};
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                   &first_byte)) {
      return Outcome::kLocked;
    }
    if (give_up && *give_up) return Outcome::kGivenUp;
    if (std::chrono::steady_clock::now() >= deadline) return Outcome::kTimedOut;
    std::this_thread::sleep_for(kRetryInterval);
  }
}

}  // namespace firebase
