/*
 * Moves lines from the tracing threads to writer_ through a queue guarded by mutex_. Write
 * appends, the detached thread running WriteQueuedLines swaps the whole queue out and writes it
 * unlocked, and Flush waits for both to finish. All of them share one condition variable,
 * changed_, so each waiter rechecks its own condition after a wake-up.
 */
#include "engine/trace_output.h"

#include <thread>
#include <utility>
#include <vector>

#include "engine/console_and_log_lines.h"

namespace engine {

TraceOutput::TraceOutput(LineWriter writer, std::string name)
    : writer_(std::move(writer)), name_(std::move(name)) {
  // Started in the body, once every member is initialized, because the thread uses them at once.
  std::thread([this] {
    TraceFile::PrepareWriterThread();
    WriteQueuedLines();
  }).detach();
}

void TraceOutput::Write(std::string_view line) {
  {
    tavrolin::MutexLock lock(mutex_);
    // Tested before the line is added, so the total may pass the limit by one line: with one byte
    // less than 8 MiB queued, a 1 MiB line is still taken.
    if (queued_bytes_ >= kMaxQueuedBytes) {
      CountLost(1, Loss::kFellBehind);
      return;
    }
    queued_bytes_ += line.size();
    queued_text_ += line;
    queued_sizes_.push_back(line.size());
    const bool wake = writer_state_ == Writer::kWaitingForLines ||
                      (writer_state_ == Writer::kGathering && queued_bytes_ >= kBatchBytes);
    if (!wake) return;
    // Woken once: later lines find it writing.
    writer_state_ = Writer::kWriting;
  }
  changed_.NotifyAll();
}

size_t TraceOutput::Flush(std::chrono::milliseconds wait) {
  size_t lost;
  Loss why;
  {
    tavrolin::MutexLock lock(mutex_);
    // Fixed once, so that repeated wake-ups do not lengthen the wait.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    ++flushes_waiting_;
    // Ends the gathering of a batch.
    if (writer_state_ == Writer::kGathering) changed_.NotifyAll();
    // An empty queue is not enough: the writer may still be busy with lines it has taken.
    while ((!queued_sizes_.empty() || writer_state_ == Writer::kWriting) &&
           changed_.WaitUntil(mutex_, deadline)) {
    }
    --flushes_waiting_;
    if (!queued_sizes_.empty()) CountLost(queued_sizes_.size(), Loss::kFellBehind);
    // Subtracts only what is dropped here. With 300 bytes queued and 100 being written, 400
    // becomes 100, which the writer subtracts itself when its batch is done.
    queued_bytes_ -= queued_text_.size();
    queued_text_.clear();
    queued_sizes_.clear();
    lost = lost_;
    why = first_loss_;
    lost_ = 0;
    first_loss_ = Loss::kNone;
  }
  // Reported after the lock is released, so that a slow standard error stream does not hold up
  // Write.
  if (lost > 0) {
    const char* reason = why == Loss::kFellBehind   ? "lines came faster than they were written"
                         : why == Loss::kReaderGone ? "its reader went away"
                                                    : "writing failed";
    WriteOutputLine(OutputStream::kStandardError, "The channel trace lost " + std::to_string(lost) +
                                                      " lines on " + name_ + ": " + reason + ".");
  }
  return lost;
}

void TraceOutput::WriteQueuedLines() {
  // The lines taken from the queue, one after another, and their sizes; the line being written.
  std::string text;
  std::vector<size_t> sizes;
  std::string line;
  // Losses are collected here while the lines are written, since CountLost needs the mutex, which
  // is not held then.
  std::vector<Loss> losses;
  // Held from here on, except while lines are written: the thread never ends.
  mutex_.Lock();
  while (true) {
    if (queued_sizes_.empty()) {
      writer_state_ = Writer::kWaitingForLines;
      changed_.NotifyAll();
      while (queued_sizes_.empty()) changed_.Wait(mutex_);
      writer_state_ = Writer::kGathering;
      const auto deadline = std::chrono::steady_clock::now() + kBatchDelay;
      while (writer_state_ == Writer::kGathering && flushes_waiting_ == 0 &&
             queued_bytes_ < kBatchBytes && changed_.WaitUntil(mutex_, deadline)) {
      }
      // A Flush that gave up meanwhile may have emptied the queue.
      continue;
    }
    writer_state_ = Writer::kWriting;
    text.swap(queued_text_);
    sizes.swap(queued_sizes_);
    mutex_.Unlock();
    size_t offset = 0;
    for (size_t size : sizes) {
      line.assign(text, offset, size);
      offset += size;
      const TraceFile::WriteOutcome outcome = writer_(line);
      if (outcome == TraceFile::WriteOutcome::kReaderGone) losses.push_back(Loss::kReaderGone);
      if (outcome == TraceFile::WriteOutcome::kFailed) losses.push_back(Loss::kWriteFailed);
    }
    // The memory of a large batch or line is not kept for the next.
    if (text.capacity() > kBatchBytes) std::string().swap(text);
    if (line.capacity() > kBatchBytes) std::string().swap(line);
    mutex_.Lock();
    // By now offset is the size of the whole batch. Its bytes count against the limit until this
    // point, even those of lines already written.
    queued_bytes_ -= offset;
    for (Loss why : losses) CountLost(1, why);
    losses.clear();
    text.clear();
    sizes.clear();
  }
}

void TraceOutput::CountLost(size_t count, Loss why) {
  if (lost_ == 0) first_loss_ = why;
  lost_ += count;
}

}  // namespace engine
