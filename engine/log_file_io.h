// The file operations of the log file (engine/log_file.h), one implementation per platform, over
// UTF-8 paths. Several processes append to one log and rotate it; nothing here waits on whatever
// sits at a path, nor ends the process. Failures come back as a std::error_code of the generic
// category where the platform's error has a generic meaning (permission denied, disk full, ...),
// else of the system category. Nothing here writes a message.
#ifndef ENGINE_LOG_FILE_IO_H_
#define ENGINE_LOG_FILE_IO_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>

namespace engine {

// A regular file opened for appending, which other processes may append to, rename and remove
// meanwhile. One owner; not shared between threads without a lock.
class SharedAppendFile {
 public:
  enum class OpenOutcome {
    kOpened,
    kNotRegularFile,  // a folder, FIFO, device or socket is at the path: refused
    kFailed,          // see the error
  };

  // Opens the file at `path`, creating it when missing. POSIX: a FIFO is opened without waiting
  // for its other end and then refused, as anything but a regular file is; Windows: the opened
  // handle must be a file on disk. Returns the file, or none with `*outcome` (and, for kFailed,
  // `*error`) set.
  static std::unique_ptr<SharedAppendFile> Open(const std::string& path, OpenOutcome* outcome,
                                                std::error_code* error);

  ~SharedAppendFile();
  SharedAppendFile(const SharedAppendFile&) = delete;
  SharedAppendFile& operator=(const SharedAppendFile&) = delete;

  // Writes the `size` bytes at `data` at the file's end, where it is now (whoever else wrote),
  // in one system call, so that whole lines of several processes never mix. False on failure or
  // a short write.
  bool Append(const char* data, size_t size, std::error_code* error);

  // The file's size as the system has it now, other processes' writes included. False on failure.
  bool Size(uint64_t* size, std::error_code* error) const;

  // Whether `path` still names this file: false once it was renamed, removed or replaced.
  bool IsNamedBy(const std::string& path) const;

  // Takes this file's lock among processes (and among the files open on it in this process)
  // without waiting: false while another holder has it. The lock is the file's own, so it
  // follows the file through a rename. Unlock gives it back; closing the file does too.
  bool TryLock();
  void Unlock();

 private:
  struct Handle;  // The platform's handle on the file.
  explicit SharedAppendFile(std::unique_ptr<Handle> handle);

  const std::unique_ptr<Handle> handle_;
};

enum class MoveOutcome { kMoved, kSourceMissing, kFailed };

// Renames the file `from` to `to` in the same folder, replacing a file at `to` even while other
// processes hold it open (they keep writing into the replaced file, now nameless). Returns
// kSourceMissing when nothing is at `from`; kFailed with `*error` set on any other failure.
MoveOutcome MoveReplacing(const std::string& from, const std::string& to, std::error_code* error);

enum class FolderState { kMissing, kFolder, kOther };

// What is at `path`, following links. A path that cannot be inspected counts as missing.
FolderState InspectFolder(const std::string& path);

// Makes the one folder `path` (its parent exists). True when it was made or a folder is already
// there; false with `*error` set otherwise.
bool MakeFolder(const std::string& path, std::error_code* error);

}  // namespace engine

#endif  // ENGINE_LOG_FILE_IO_H_
