#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <utility>

#include "engine/trace_file.h"

namespace engine {

struct TraceFile::Handle {
  int fd;
  bool owned;  // False for the standard error stream.
  // A pipe or a socket, whose reader may go away: only its writes may raise SIGPIPE.
  bool has_reader;
};

namespace {

bool HasReader(int fd) {
  struct stat status {};
  return fstat(fd, &status) != 0 || S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode);
}

}  // namespace

std::unique_ptr<TraceFile> TraceFile::Open(const std::string& path, OpenFailure* failure) {
  if (path == "-")
    return std::unique_ptr<TraceFile>(new TraceFile(
        std::make_unique<Handle>(Handle{STDERR_FILENO, false, HasReader(STDERR_FILENO)})));
  // Non-blocking: a FIFO without a reader fails with ENXIO instead of waiting for one, and the
  // flag stays so that a FIFO's writes never block either (a regular file ignores it).
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    *failure = errno == ENXIO ? OpenFailure::kPipeWithoutReader : OpenFailure::kCannotOpen;
    return nullptr;
  }
  return std::unique_ptr<TraceFile>(
      new TraceFile(std::make_unique<Handle>(Handle{fd, true, HasReader(fd)})));
}

void TraceFile::PrepareWriterThread() {
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
}

TraceFile::TraceFile(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {
  writer_thread_.Detach();
}

TraceFile::~TraceFile() {
  if (handle_->owned) close(handle_->fd);
}

namespace {

// Whether SIGPIPE is pending for the calling thread or the process.
bool PipeSignalPending() {
  sigset_t pending;
  sigpending(&pending);
  return sigismember(&pending, SIGPIPE) == 1;
}

// Consumes the SIGPIPE a failed write raised on the calling thread, where it is blocked.
void ConsumePipeSignal() {
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  const timespec no_wait{0, 0};
  while (sigtimedwait(&pipe_signal, nullptr, &no_wait) < 0 && errno == EINTR) {
  }
}

}  // namespace

TraceFile::WriteOutcome TraceFile::Write(const char* data, size_t size) {
  writer_thread_.Check();
  while (size > 0) {
    // A SIGPIPE already pending is someone else's: it is left alone.
    const bool signal_was_pending = handle_->has_reader && PipeSignalPending();
    const ssize_t written = write(handle_->fd, data, size);
    if (written >= 0) {
      data += written;
      size -= static_cast<size_t>(written);
      continue;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      pollfd ready{handle_->fd, POLLOUT, 0};
      poll(&ready, 1, -1);
      continue;
    }
    if (errno == EPIPE) {
      if (!signal_was_pending) ConsumePipeSignal();
      return WriteOutcome::kReaderGone;
    }
    return WriteOutcome::kFailed;
  }
  return WriteOutcome::kWritten;
}

}  // namespace engine
