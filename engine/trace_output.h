// TraceOutput: hands the channel trace's lines to a writer thread of its own, so that the threads
// that trace (the platform and UI threads, answering messages) never wait on the trace's file.
//
// Lines wait in a queue bounded by size: a line that comes while kMaxQueuedBytes or more are
// queued or being written is dropped (any one line fits in an emptier queue, however long). So a
// reader that keeps up gets every line, and one that falls behind, or a pipe whose reader went
// away, loses lines, never time. The writer thread writes the lines in order, one at a time, in
// batches: woken by the first line after it ran out, it first gathers the lines of the next
// kBatchDelay (less when kBatchBytes are queued, or a Flush waits), so that the threads that trace
// wake it once per batch, not once per line, and a traced exchange of messages costs them no
// wake-up system calls. Lost lines are counted: those dropped, those whose write failed, and those
// still queued when a Flush gives up waiting; each Flush that finds lines lost since the last one
// says how many on the standard error stream, in one line.
//
// Thread-safe. The writer thread runs until the process ends, so the object must never be
// destroyed while it runs: the process's trace output is created once and never destroyed.
#ifndef ENGINE_TRACE_OUTPUT_H_
#define ENGINE_TRACE_OUTPUT_H_

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/mutex.h"
#include "engine/trace_file.h"

namespace engine {

class TraceOutput {
 public:
  static constexpr size_t kMaxQueuedBytes = size_t{8} << 20;
  // A batch gathers lines for at most this long, and at most this many bytes: far less than the
  // queue holds, so that a batch never fills it.
  static constexpr std::chrono::milliseconds kBatchDelay{5};
  static constexpr size_t kBatchBytes = kMaxQueuedBytes / 8;

  // Writes one line to the file; called on the writer thread only, one line at a time.
  using LineWriter = std::function<TraceFile::WriteOutcome(const std::string& line)>;

  // Starts the writer thread. `name` names the file in the report of lost lines.
  TraceOutput(LineWriter writer, std::string name);
  TraceOutput(const TraceOutput&) = delete;
  TraceOutput& operator=(const TraceOutput&) = delete;

  // Queues `line` (its end of line included), or drops it when the queue is full. Never waits for
  // the file.
  void Write(std::string_view line) TAVROLIN_EXCLUDES(mutex_);

  // Waits until every queued line is written, at most `wait`, then drops what is still queued
  // (not the lines the writer thread has taken to write).
  // Reports the lines lost since the last Flush, if any, and returns their count.
  size_t Flush(std::chrono::milliseconds wait) TAVROLIN_EXCLUDES(mutex_);

 private:
  enum class Loss { kNone, kFellBehind, kReaderGone, kWriteFailed };
  // What the writer thread does: it waits for a first line (a line wakes it), gathers a batch (a
  // line that fills it, or a Flush, wakes it), or writes (lines need not wake it).
  enum class Writer { kWaitingForLines, kGathering, kWriting };
  // The writer takes lines from the queue until it has this many bytes (or the queue is empty).
  static constexpr size_t kTakenBytes = size_t{64} << 10;

  void WriteQueuedLines() TAVROLIN_EXCLUDES(mutex_);
  // Counts `count` lines lost for `why`; the first loss since the last report names the reason.
  void CountLost(size_t count, Loss why) TAVROLIN_REQUIRES(mutex_);

  const LineWriter writer_;
  const std::string name_;

  tavrolin::Mutex mutex_;
  tavrolin::CondVar changed_;
  // The lines queued, one after another, and their sizes. The writer thread takes them all at
  // once, handing back its own emptied buffers, so that queuing a line allocates nothing once
  // they have grown.
  std::string queued_text_ TAVROLIN_GUARDED_BY(mutex_);
  std::vector<size_t> queued_sizes_ TAVROLIN_GUARDED_BY(mutex_);
  // The bytes of the lines queued and of those the writer thread has taken and not yet written.
  size_t queued_bytes_ TAVROLIN_GUARDED_BY(mutex_) = 0;
  Writer writer_state_ TAVROLIN_GUARDED_BY(mutex_) = Writer::kWaitingForLines;
  // The lines queued are to be written at once: a Flush waits for them.
  size_t flushes_waiting_ TAVROLIN_GUARDED_BY(mutex_) = 0;
  size_t lost_ TAVROLIN_GUARDED_BY(mutex_) = 0;  // Since the last report.
  Loss first_loss_ TAVROLIN_GUARDED_BY(mutex_) = Loss::kNone;
};

}  // namespace engine

#endif  // ENGINE_TRACE_OUTPUT_H_
