/*
 * Carries out the file operations on POSIX, handing the UTF-8 paths to the system as they are. To
 * store a file, a caller writes to the stream from CreateFileBesideUtf8, syncs it, and then
 * renames it into place with ReplaceFileUtf8. The temporary name is built from the owner's prefix,
 * and RemoveStaleFilesBesideUtf8 uses that same prefix to find leftovers. The functions share no
 * state in memory, only the file system.
 */
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <utility>

#include "firebase_app/files/file_io.h"
#include "firebase_app/files/file_names.h"

namespace firebase {
namespace {

// The folder of the file at `path`: "." for a bare name.
std::string FolderOf(const std::string& path) {
  // "data/app" gives "data"; the separator is dropped, so callers add "/" again when joining.
  const size_t separator = path.rfind('/');
  return separator == std::string::npos ? std::string(".") : path.substr(0, separator);
}

}  // namespace

std::FILE* OpenFileUtf8(const std::string& path, FileAccess access, FileOpenFailure* failure) {
  FileOpenFailure ignored;
  if (!failure) failure = &ignored;
  *failure = FileOpenFailure::kNone;
  // O_NONBLOCK: opening a FIFO waits for its other end otherwise, for good if none comes.
  int flags = O_NONBLOCK | O_CLOEXEC;
  const char* mode = "rb";
  switch (access) {
    case FileAccess::kRead:
      flags |= O_RDONLY;
      break;
    case FileAccess::kReadCreating:
      // Without O_EXCL an existing file is opened as it is; the 0666 below applies only to a new
      // file and is narrowed by the umask.
      flags |= O_RDONLY | O_CREAT;
      break;
    case FileAccess::kUpdate:
      flags |= O_RDWR;
      mode = "r+b";
      break;
  }
  const int descriptor = open(path.c_str(), flags, 0666);
  // EISDIR covers a folder opened for writing or with O_CREAT. A plain read-only open of a folder
  // succeeds and is turned away by the type check below.
  if (descriptor < 0) {
    *failure = errno == ENOENT   ? FileOpenFailure::kNotFound
               : errno == EISDIR ? FileOpenFailure::kNotRegularFile
                                 : FileOpenFailure::kOther;
    return nullptr;
  }
  // Asks about the descriptor, not the path, so the file checked is the one that will be read even
  // if the path is renamed meanwhile.
  struct stat status;
  const bool inspected = fstat(descriptor, &status) == 0;
  if (!inspected || !S_ISREG(status.st_mode)) {
    close(descriptor);
    *failure = inspected ? FileOpenFailure::kNotRegularFile : FileOpenFailure::kOther;
    return nullptr;
  }
  const int status_flags = fcntl(descriptor, F_GETFL);
  std::FILE* file =
      status_flags == -1 || fcntl(descriptor, F_SETFL, status_flags & ~O_NONBLOCK) == -1
          ? nullptr
          : fdopen(descriptor, mode);
  // `fdopen` takes over the descriptor only when it succeeds, so on failure it is still ours to
  // close.
  if (!file) {
    close(descriptor);
    *failure = FileOpenFailure::kOther;
  }
  return file;
}

size_t FileNameLength(std::string_view name) { return name.size(); }

bool TruncateFile(std::FILE* file, long size) {
  // Flushing comes first because bytes still buffered could be written after the cut and lengthen
  // the file again.
  return std::fflush(file) == 0 && ftruncate(fileno(file), size) == 0;
}

bool IsReadOnlyFileUtf8(const std::string& path) {
  struct stat status;
  // A missing file counts as writable. The owner's bit is tested separately below because root
  // passes `faccessat` even on a 0444 file.
  if (stat(path.c_str(), &status) != 0) return false;
  // AT_EACCESS: asked for the ids and capabilities this process writes with, not its real ids.
  return (status.st_mode & S_IWUSR) == 0 ||
         faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

std::string ResolveLinksUtf8(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

std::FILE* CreateFileBesideUtf8(const std::string& path, std::string_view owner_name,
                                std::string* temporary_path) {
  // mkstemp replaces the X with characters of [0-9A-Za-z].
  static_assert(kTemporaryFileNameUniquePart == 6, "mkstemp makes six characters");
  std::string name = FolderOf(path) + "/" + TemporaryFileNamePrefix(owner_name) + "XXXXXX";
  // `mkstemp` needs the six X at the very end and overwrites them in place, so `name` then holds
  // the real path.
  const int descriptor = mkstemp(name.data());
  if (descriptor < 0) return nullptr;
  // mkstemp makes the file private to its owner; a replacement keeps the replaced file's mode
  // (where that fails, the replacement stays private).
  struct stat replaced;
  // The mask drops the file type bits: 0100644 becomes 0644. With no file at `path`, the mode
  // stays as `mkstemp` set it.
  if (stat(path.c_str(), &replaced) == 0) fchmod(descriptor, replaced.st_mode & 07777);
  std::FILE* file = fdopen(descriptor, "wb");
  if (!file) {
    close(descriptor);
    unlink(name.c_str());
    return nullptr;
  }
  *temporary_path = std::move(name);
  return file;
}

// `fflush` moves the stream's buffer to the system and `fsync` moves that to the disk, so the
// order matters.
bool SyncFileToDisk(std::FILE* file) { return std::fflush(file) == 0 && fsync(fileno(file)) == 0; }

bool ReplaceFileUtf8(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

void RemoveFileUtf8(const std::string& path) { std::remove(path.c_str()); }

void RemoveStaleFilesBesideUtf8(const std::string& path, std::string_view owner_name,
                                std::chrono::seconds age) {
  const std::string folder = FolderOf(path);
  const std::string prefix = TemporaryFileNamePrefix(owner_name);
  DIR* listing = opendir(folder.c_str());
  if (!listing) return;
  // At time 10000 with an age of 3600 this is 6400: a file changed at 6399 goes, one changed at
  // 6400 stays.
  const std::time_t oldest_kept = std::time(nullptr) - static_cast<std::time_t>(age.count());
  while (const dirent* entry = readdir(listing)) {
    if (!IsTemporaryFileName(entry->d_name, prefix)) continue;
    const std::string name = folder + "/" + entry->d_name;
    struct stat status;
    // `lstat` does not follow links, so a symbolic link with a matching name is not a regular file
    // here and is kept.
    if (lstat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        status.st_mtime < oldest_kept) {
      unlink(name.c_str());
    }
  }
  closedir(listing);
}

}  // namespace firebase
