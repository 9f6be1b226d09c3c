#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "engine/log_file_io.h"

namespace engine {
namespace {

std::error_code LastError() { return std::error_code(errno, std::generic_category()); }

}  // namespace

struct SharedAppendFile::Handle {
  int fd;
  // The open file's identity, which never changes while it is open: a line compares the path
  // against it with one stat, not a stat and an fstat.
  dev_t device;
  ino_t inode;
};

std::unique_ptr<SharedAppendFile> SharedAppendFile::Open(const std::string& path,
                                                         OpenOutcome* outcome,
                                                         std::error_code* error) {
  // O_NONBLOCK: opening a FIFO waits for a reader otherwise, for good if none comes. It stays
  // set, which a regular file ignores. O_APPEND: every write lands at the end as it is then.
  const int fd =
      open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) {
    // A FIFO without a reader (ENXIO) or a folder (EISDIR) is no file to log into either.
    *outcome =
        errno == ENXIO || errno == EISDIR ? OpenOutcome::kNotRegularFile : OpenOutcome::kFailed;
    *error = LastError();
    return nullptr;
  }
  struct stat status;
  const bool inspected = fstat(fd, &status) == 0;
  if (!inspected || !S_ISREG(status.st_mode)) {
    *error = LastError();
    *outcome = inspected ? OpenOutcome::kNotRegularFile : OpenOutcome::kFailed;
    close(fd);
    return nullptr;
  }
  *outcome = OpenOutcome::kOpened;
  return std::unique_ptr<SharedAppendFile>(
      new SharedAppendFile(std::make_unique<Handle>(Handle{fd, status.st_dev, status.st_ino})));
}

SharedAppendFile::SharedAppendFile(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}

SharedAppendFile::~SharedAppendFile() { close(handle_->fd); }

bool SharedAppendFile::Append(const char* data, size_t size, std::error_code* error) {
  ssize_t written;
  do {
    written = write(handle_->fd, data, size);
  } while (written < 0 && errno == EINTR);
  if (written < 0) {
    *error = LastError();
    return false;
  }
  if (static_cast<size_t>(written) != size) {
    *error = std::make_error_code(std::errc::no_space_on_device);
    return false;
  }
  return true;
}

bool SharedAppendFile::Size(uint64_t* size, std::error_code* error) const {
  struct stat status;
  if (fstat(handle_->fd, &status) != 0) {
    *error = LastError();
    return false;
  }
  *size = static_cast<uint64_t>(status.st_size);
  return true;
}

bool SharedAppendFile::IsNamedBy(const std::string& path) const {
  struct stat named;
  return stat(path.c_str(), &named) == 0 && named.st_dev == handle_->device &&
         named.st_ino == handle_->inode;
}

// flock: a lock of the open file, which every process that opens the file shares, and which
// the system gives back when its holder ends, however it ends.
bool SharedAppendFile::TryLock() {
  int result;
  do {
    result = flock(handle_->fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

void SharedAppendFile::Unlock() { flock(handle_->fd, LOCK_UN); }

MoveOutcome MoveReplacing(const std::string& from, const std::string& to, std::error_code* error) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return MoveOutcome::kMoved;
  if (errno == ENOENT) return MoveOutcome::kSourceMissing;
  *error = LastError();
  return MoveOutcome::kFailed;
}

FolderState InspectFolder(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return FolderState::kMissing;
  return S_ISDIR(status.st_mode) ? FolderState::kFolder : FolderState::kOther;
}

bool MakeFolder(const std::string& path, std::error_code* error) {
  if (mkdir(path.c_str(), 0777) == 0) return true;
  *error = LastError();
  // Made meanwhile by another process: as good.
  return *error == std::errc::file_exists && InspectFolder(path) == FolderState::kFolder;
}

}  // namespace engine
