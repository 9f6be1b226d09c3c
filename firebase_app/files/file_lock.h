// An advisory lock held through a lock file, or through a folder where no lock file can be had:
// exclusive between processes, and between FileLock objects of one process, so that a
// read-change-write of a shared file is not interleaved with another. Only holders that take the
// same lock are kept out; the lock file is never removed (removing it would let two holders lock
// different files).
//
// POSIX: `flock` on the lock file or the folder; Windows: `LockFileEx` on the lock file's first
// byte, or a named kernel mutex for the folder (Windows locks no folder; the name is made from
// the folder's path, in the session's namespace), which, being recursive, is joined by a set of
// the names this process holds, so that one thread's second FileLock is kept out too. Each is
// released when the holder ends, however it ends. One owner; the thread that acquired it destroys
// it; nothing here logs.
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
    kUnavailable,  // the lock file or folder cannot be used (see Acquire)
    kGivenUp,      // another holder had it and `give_up` was set before it was released
  };

  FileLock() = default;
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock of the lock file at the UTF-8 `path`, waiting at most `limit` for another
  // holder to release it, and no longer once `*give_up` (when given) is set, which any thread may
  // do: a free lock is taken all the same. The file is opened for reading and writing, or for
  // reading alone where this process may not write it (read-only, another user's): either
  // locks. A missing file is created, never through a symbolic link (a dangling link's target is
  // not made). kUnavailable when it can be neither opened nor created, or is not a regular file
  // (a folder, a FIFO, a device such as a link to /dev/null). Call again only after
  // kUnavailable.
  Outcome Acquire(const std::string& path, std::chrono::milliseconds limit,
                  const std::atomic<bool>* give_up = nullptr);

  // As Acquire, for the folder at the UTF-8 `path` instead of a lock file: holders of the folder's
  // lock keep each other out. kUnavailable when the folder cannot be opened.
  Outcome AcquireFolder(const std::string& path, std::chrono::milliseconds limit,
                        const std::atomic<bool>* give_up = nullptr);

 private:
  // Waits for the lock of the open `handle_` (Windows: the file's, or the mutex when `is_mutex_`).
  Outcome Wait(std::chrono::milliseconds limit, const std::atomic<bool>* give_up);

  std::intptr_t handle_ = -1;  // the open lock file, folder or mutex; -1 when none
#ifdef _WIN32
  bool is_mutex_ = false;    // `handle_` is the mutex named `mutex_name_`
  bool held_ = false;        // the mutex is taken, and its name held in this process
  std::wstring mutex_name_;  // released on destruction when `held_`
#endif
};

}  // namespace firebase

#endif  // FIREBASE_APP_FILES_FILE_LOCK_H_
