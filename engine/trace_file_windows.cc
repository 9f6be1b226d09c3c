/*
 * Sends trace lines to a stdio stream: a file that Open creates or empties, or standard error for
 * the path "-". Each Write flushes its line before reporting success, and the destructor closes
 * only a stream that Open itself opened.
 */
#include <cstdio>
#include <utility>

#include "engine/trace_file.h"

namespace engine {

struct TraceFile::Handle {
  std::FILE* file;
  bool owned;  // False for the standard error stream.
};

std::unique_ptr<TraceFile> TraceFile::Open(const std::string& path, OpenFailure* failure) {
  if (path == "-") {
    return std::unique_ptr<TraceFile>(
        new TraceFile(std::make_unique<Handle>(Handle{stderr, false})));
  }
  // Binary: every line ends in "\n" alone.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    *failure = OpenFailure::kCannotOpen;
    return nullptr;
  }
  return std::unique_ptr<TraceFile>(new TraceFile(std::make_unique<Handle>(Handle{file, true})));
}

void TraceFile::PrepareWriterThread() {}

TraceFile::TraceFile(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {
  // The thread that opens the file need not be the one that writes to it.
  writer_thread_.Detach();
}

TraceFile::~TraceFile() {
  if (handle_->owned) std::fclose(handle_->file);
}

TraceFile::WriteOutcome TraceFile::Write(const char* data, size_t size) {
  writer_thread_.Check();
  // A short write skips the flush and counts as failed; kReaderGone is not told apart here.
  const bool written =
      std::fwrite(data, 1, size, handle_->file) == size && std::fflush(handle_->file) == 0;
  return written ? WriteOutcome::kWritten : WriteOutcome::kFailed;
}

}  // namespace engine
