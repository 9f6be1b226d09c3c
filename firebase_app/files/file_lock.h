// An advisory lock held through a lock file: exclusive between processes, and between FileLock
// objects of one process, so that a read-change-write of a shared file is not interleaved with
// another. Only holders that take the same lock are kept out; the lock file is never removed
// (removing it would let two holders lock different files).
//
// POSIX: `flock` on the lock file; Windows: `LockFileEx` on its first byte. Either is released
// when the holder ends, however it ends. One owner; any thread; nothing here logs.
#ifndef FIREBASE_APP_FILES_FILE_LOCK_H_
#define FIREBASE_APP_FILES_FILE_LOCK_H_

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

namespace firebase {

class FileLock {
 public:
  enum class Outcome {
    kLocked,       // held until the FileLock is destroyed
    kTimedOut,     // another holder kept it for the whole wait
    kUnavailable,  // the lock file could not be opened or created (a read-only folder, say)
    kGivenUp,      // another holder had it and `give_up` was set before it was released
  };

  FileLock() = default;
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock of the lock file at the UTF-8 `path` (created if missing), waiting at most
  // `limit` for another holder to release it, and no longer once `*give_up` (when given) is set,
  // which any thread may do: a free lock is taken all the same. Call once.
  Outcome Acquire(const std::string& path, std::chrono::milliseconds limit,
                  const std::atomic<bool>* give_up = nullptr);

 private:
  std::intptr_t handle_ = -1;  // the open lock file, -1 when none
};

}  // namespace firebase

#endif  // FIREBASE_APP_FILES_FILE_LOCK_H_
