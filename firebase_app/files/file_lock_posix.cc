#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "firebase_app/files/file_lock.h"

namespace firebase {
namespace {

// flock has no time limit: a non-blocking attempt is repeated until the deadline.
constexpr std::chrono::milliseconds kRetryInterval(2);

}  // namespace

FileLock::~FileLock() {
  if (handle_ != -1) close(static_cast<int>(handle_));
}

FileLock::Outcome FileLock::Acquire(const std::string& path, std::chrono::milliseconds limit,
                                    const std::atomic<bool>* give_up) {
  const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0600);
  if (descriptor < 0) return Outcome::kUnavailable;
  struct stat status;
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    return Outcome::kUnavailable;
  }
  handle_ = descriptor;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    if (give_up && *give_up) return Outcome::kGivenUp;
    if (std::chrono::steady_clock::now() >= deadline) return Outcome::kTimedOut;
    std::this_thread::sleep_for(kRetryInterval);
  }
  return Outcome::kLocked;
}

}  // namespace firebase
