#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "firebase_app/files/file_lock.h"

namespace firebase {
namespace {

// flock has no time limit: a non-blocking attempt is repeated until the deadline.
constexpr std::chrono::milliseconds kRetryInterval(2);

// Opens the existing file at `path` (following links) for locking: for reading and writing, or
// for reading alone where it may not be written. -1 with errno set on failure.
int OpenExisting(const std::string& path) {
  // O_NONBLOCK: a FIFO is opened without waiting for its other end (and then refused).
  constexpr int kFlags = O_NONBLOCK | O_CLOEXEC;
  const int descriptor = open(path.c_str(), O_RDWR | kFlags);
  if (descriptor >= 0 || (errno != EACCES && errno != EPERM && errno != EROFS)) return descriptor;
  return open(path.c_str(), O_RDONLY | kFlags);
}

}  // namespace

FileLock::~FileLock() {
  if (handle_ != -1) close(static_cast<int>(handle_));
}

FileLock::Outcome FileLock::Acquire(const std::string& path, std::chrono::milliseconds limit,
                                    const std::atomic<bool>* give_up) {
  int descriptor = OpenExisting(path);
  if (descriptor < 0 && errno == ENOENT) {
    // O_EXCL | O_NOFOLLOW: made here or not at all; a dangling link at `path` is not followed.
    descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // Another holder made it first.
    if (descriptor < 0 && errno == EEXIST) descriptor = OpenExisting(path);
  }
  if (descriptor < 0) return Outcome::kUnavailable;
  struct stat status;
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    return Outcome::kUnavailable;
  }
  handle_ = descriptor;
  return Wait(limit, give_up);
}

FileLock::Outcome FileLock::AcquireFolder(const std::string& path, std::chrono::milliseconds limit,
                                          const std::atomic<bool>* give_up) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return Outcome::kUnavailable;
  handle_ = descriptor;
  return Wait(limit, give_up);
}

FileLock::Outcome FileLock::Wait(std::chrono::milliseconds limit,
                                 const std::atomic<bool>* give_up) {
  const int descriptor = static_cast<int>(handle_);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    if (give_up && *give_up) return Outcome::kGivenUp;
    if (std::chrono::steady_clock::now() >= deadline) return Outcome::kTimedOut;
    std::this_thread::sleep_for(kRetryInterval);
  }
  return Outcome::kLocked;
}

}  // namespace firebase
