// TraceFile: the file the channel trace's lines go to, opened and written so that no thread but
// the trace's own writer ever waits on it, and that writer never ends the program.
//
// POSIX: the file is opened without blocking, so a FIFO without a reader is refused at once
// instead of waiting for one; a FIFO's writes never block (a full pipe is waited on with poll,
// by the writer alone); a write to a pipe whose reader went away fails instead of raising
// SIGPIPE, which stays blocked on the writer thread and a SIGPIPE the write raised is consumed
// there, so the program's own handling of the signal is left as it is. Windows: an ordinary file.
#ifndef ENGINE_TRACE_FILE_H_
#define ENGINE_TRACE_FILE_H_

#include <cstddef>
#include <memory>
#include <string>

#include "base/thread_checker.h"

namespace engine {

class TraceFile {
 public:
  enum class OpenFailure { kCannotOpen, kPipeWithoutReader };
  enum class WriteOutcome { kWritten, kReaderGone, kFailed };

  // Opens `path` for writing, created or emptied ("-": the standard error stream). On failure
  // returns none and sets `failure`.
  static std::unique_ptr<TraceFile> Open(const std::string& path, OpenFailure* failure);

  // Readies the calling thread to write: called once by the writer thread before its first Write.
  static void PrepareWriterThread();

  ~TraceFile();
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  // Writes all `size` bytes at `data`, waiting as long as a pipe's reader takes to read them.
  // Writer thread only: the first thread that writes (the file is opened on another); debug
  // builds stop on a write from any other.
  WriteOutcome Write(const char* data, size_t size);

 private:
  struct Handle;  // The platform's handle on the file.
  explicit TraceFile(std::unique_ptr<Handle> handle);

  const std::unique_ptr<Handle> handle_;
  tavrolin::ThreadChecker writer_thread_;
};

}  // namespace engine

#endif  // ENGINE_TRACE_FILE_H_
