#ifndef ENGINE_LOG_FILE_H_
#define ENGINE_LOG_FILE_H_

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "base/mutex.h"
#include "engine/log_file_io.h"

namespace engine {

// A log file that a user can find when the program has no console: lines are appended, each
// after a UTC timestamp ("2026-12-15T17:53:37.123Z ") and ended as the platform's text files end
// their lines ("\r\n" on Windows, as its standard streams write them; "\n" elsewhere).
//
// Several instances of the program may share the file. Each line is written under the file's own
// lock among processes (an append is not one step on every system: not under Wine), into the file
// the path names at that moment (another instance may have rotated it). Before a line would take
// the file past the rotation size, measured on the file under that lock, it is rotated:
// "<path>.1" becomes "<path>.2" (the older "<path>.2" is dropped), "<path>" becomes "<path>.1",
// and a new "<path>" is started; at most three files are kept. An instance that waited for the
// lock while another rotated the file finds the path naming a new one and writes there: a
// rotation is done once.
//
// Never blocks the program on the file nor ends it: only a regular file is written (a FIFO,
// folder or device at the path is refused without waiting for it). A line waits for another
// holder of the lock for at most kLockWait; after that the file is written without the lock and
// not rotated until the path names another file (said once on the standard error stream). The
// first failure to make the folder, open, write or rotate is reported once on the standard error
// stream, naming what failed and why, and the file is given up (later lines are dropped). Any
// thread; a lock keeps whole lines apart.
class LogFile {
 public:
  static constexpr uint64_t kRotationBytes = 1024 * 1024;
  // Far longer than other instances hold the lock (a line, or a rotation's renames), even on a
  // loaded machine.
  static constexpr std::chrono::milliseconds kLockWait{1000};

  // `path` in UTF-8. Opens nothing yet: the file (and its folder) are made at the first line.
  explicit LogFile(std::string path, uint64_t rotation_bytes = kRotationBytes);
  ~LogFile();

  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Appends the timestamp, `line` and an end of line.
  void Append(const std::string& line) TAVROLIN_EXCLUDES(mutex_);

  // Whether the file was given up after a failure (its lines are dropped).
  bool GivenUp() TAVROLIN_EXCLUDES(mutex_);

 private:
  bool OpenLocked() TAVROLIN_REQUIRES(mutex_);
  bool MakeFoldersLocked() TAVROLIN_REQUIRES(mutex_);
  // How a line holds the file: under its lock, or (held up) without.
  enum class Hold { kLocked, kHeldUp, kFailed };
  // Takes the lock of the file the path names, opening that file when it is another, waiting for
  // other holders until `give_up`. kFailed when a file could not be opened (reported).
  Hold HoldLocked(std::chrono::steady_clock::time_point give_up) TAVROLIN_REQUIRES(mutex_);
  void FailLocked(const std::string& what) TAVROLIN_REQUIRES(mutex_);

  const std::string path_;
  const uint64_t rotation_bytes_;
  tavrolin::Mutex mutex_;
  std::unique_ptr<SharedAppendFile> file_ TAVROLIN_GUARDED_BY(mutex_);
  // The open file's lock was not to be had in time: it is written without it, unrotated, until
  // the path names another file.
  bool lock_held_up_ TAVROLIN_GUARDED_BY(mutex_) = false;
  bool hold_up_reported_ TAVROLIN_GUARDED_BY(mutex_) = false;
  bool failed_ TAVROLIN_GUARDED_BY(mutex_) = false;
};

}  // namespace engine

#endif  // ENGINE_LOG_FILE_H_
