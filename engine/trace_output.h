// TraceOutput: hands the channel trace's lines to a writer thread of its own, so that the threads
// that trace (the platform and UI threads, answering messages) never wait on the trace's file.
//
// Lines wait in a queue bounded by size: a line that comes while kMaxQueuedBytes or more are
// queued is dropped (any one line fits in an emptier queue, however long). So a reader that keeps
// up gets every line, and one that falls behind, or a pipe whose reader went away, loses lines,
// never time. Lost lines are counted: those dropped, those whose write failed, and those still
// queued when a Flush gives up waiting; each Flush that finds lines lost since the last one says
// how many on the standard error stream, in one line.
//
// Thread-safe. The writer thread runs until the process ends, so the object must never be
// destroyed while it runs: the process's trace output is created once and never destroyed.
#ifndef ENGINE_TRACE_OUTPUT_H_
#define ENGINE_TRACE_OUTPUT_H_

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>

#include "base/mutex.h"
#include "engine/trace_file.h"

namespace engine {

class TraceOutput {
 public:
  static constexpr size_t kMaxQueuedBytes = size_t{8} << 20;

  // Writes one line to the file; called on the writer thread only, one line at a time.
  using LineWriter = std::function<TraceFile::WriteOutcome(const std::string& line)>;

  // Starts the writer thread. `name` names the file in the report of lost lines.
  TraceOutput(LineWriter writer, std::string name);
  TraceOutput(const TraceOutput&) = delete;
  TraceOutput& operator=(const TraceOutput&) = delete;

  // Queues `line` (its end of line included), or drops it when the queue is full. Never waits for
  // the file.
  void Write(std::string line) TAVROLIN_EXCLUDES(mutex_);

  // Waits until every queued line is written, at most `wait`, then drops what is still queued.
  // Reports the lines lost since the last Flush, if any, and returns their count.
  size_t Flush(std::chrono::milliseconds wait) TAVROLIN_EXCLUDES(mutex_);

 private:
  enum class Loss { kNone, kFellBehind, kReaderGone, kWriteFailed };

  void WriteQueuedLines() TAVROLIN_EXCLUDES(mutex_);
  // Counts `count` lines lost for `why`; the first loss since the last report names the reason.
  void CountLost(size_t count, Loss why) TAVROLIN_REQUIRES(mutex_);

  const LineWriter writer_;
  const std::string name_;

  tavrolin::Mutex mutex_;
  tavrolin::CondVar changed_;
  std::deque<std::string> queue_ TAVROLIN_GUARDED_BY(mutex_);
  size_t queued_bytes_ TAVROLIN_GUARDED_BY(mutex_) = 0;
  // The writer thread is writing a line taken from the queue.
  bool writing_ TAVROLIN_GUARDED_BY(mutex_) = false;
  size_t lost_ TAVROLIN_GUARDED_BY(mutex_) = 0;  // Since the last report.
  Loss first_loss_ TAVROLIN_GUARDED_BY(mutex_) = Loss::kNone;
};

}  // namespace engine

#endif  // ENGINE_TRACE_OUTPUT_H_
