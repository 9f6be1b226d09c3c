#ifndef ENGINE_LOG_FILE_H_
#define ENGINE_LOG_FILE_H_

#include <cstdint>
#include <cstdio>
#include <string>

#include "base/mutex.h"

namespace engine {

// A log file that a user can find when the program has no console: lines are appended, each
// after a UTC timestamp ("2026-12-15T17:53:37.123Z "), and the file is rotated before a line would
// take it past the rotation size: "<path>.1" becomes "<path>.2" (the older "<path>.2" is
// dropped), "<path>" becomes "<path>.1", and a new "<path>" is started. So at most three files
// are kept.
//
// Never blocks the program on the file nor ends it: the first failure to create the folder, open,
// write or rotate is reported once on the standard error stream, and the file is given up (later
// lines are dropped). Any thread; a lock keeps whole lines apart.
class LogFile {
 public:
  static constexpr uint64_t kRotationBytes = 1024 * 1024;

  // `path` in UTF-8. Opens nothing yet: the file (and its folder) are made at the first line.
  explicit LogFile(std::string path, uint64_t rotation_bytes = kRotationBytes);
  ~LogFile();

  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Appends the timestamp, `line` and an end of line.
  void Append(const std::string& line) TAVROLIN_EXCLUDES(mutex_);

 private:
  bool OpenLocked() TAVROLIN_REQUIRES(mutex_);
  bool RotateLocked() TAVROLIN_REQUIRES(mutex_);
  void FailLocked() TAVROLIN_REQUIRES(mutex_);

  const std::string path_;
  const uint64_t rotation_bytes_;
  tavrolin::Mutex mutex_;
  std::FILE* file_ TAVROLIN_GUARDED_BY(mutex_) = nullptr;
  uint64_t size_ TAVROLIN_GUARDED_BY(mutex_) = 0;
  bool failed_ TAVROLIN_GUARDED_BY(mutex_) = false;
};

}  // namespace engine

#endif  // ENGINE_LOG_FILE_H_
