#include "engine/trace_output.h"

#include <thread>
#include <utility>
#include <vector>

#include "engine/console_and_log_lines.h"

namespace engine {

TraceOutput::TraceOutput(LineWriter writer, std::string name)
    : writer_(std::move(writer)), name_(std::move(name)) {
  std::thread([this] {
    TraceFile::PrepareWriterThread();
    WriteQueuedLines();
  }).detach();
}

void TraceOutput::Write(std::string line) {
  {
    tavrolin::MutexLock lock(mutex_);
    if (queued_bytes_ >= kMaxQueuedBytes) {
      CountLost(1, Loss::kFellBehind);
      return;
    }
    queued_bytes_ += line.size();
    queue_.push_back(std::move(line));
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
    const auto deadline = std::chrono::steady_clock::now() + wait;
    ++flushes_waiting_;
    // Ends the gathering of a batch.
    if (writer_state_ == Writer::kGathering) changed_.NotifyAll();
    while ((!queue_.empty() || writer_state_ == Writer::kWriting) &&
           changed_.WaitUntil(mutex_, deadline)) {
    }
    --flushes_waiting_;
    if (!queue_.empty()) CountLost(queue_.size(), Loss::kFellBehind);
    queue_.clear();
    queued_bytes_ = 0;
    lost = lost_;
    why = first_loss_;
    lost_ = 0;
    first_loss_ = Loss::kNone;
  }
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
  std::vector<std::string> lines;
  std::vector<Loss> losses;
  // Held from here on, except while lines are written: the thread never ends.
  mutex_.Lock();
  while (true) {
    if (queue_.empty()) {
      writer_state_ = Writer::kWaitingForLines;
      changed_.NotifyAll();
      while (queue_.empty()) changed_.Wait(mutex_);
      writer_state_ = Writer::kGathering;
      const auto deadline = std::chrono::steady_clock::now() + kBatchDelay;
      while (writer_state_ == Writer::kGathering && flushes_waiting_ == 0 &&
             queued_bytes_ < kBatchBytes && changed_.WaitUntil(mutex_, deadline)) {
      }
      // A Flush that gave up meanwhile may have emptied the queue.
      continue;
    }
    // A few lines at a time, so that the threads that trace seldom find the lock taken.
    writer_state_ = Writer::kWriting;
    size_t taken_bytes = 0;
    while (!queue_.empty() && taken_bytes < kTakenBytes) {
      taken_bytes += queue_.front().size();
      lines.push_back(std::move(queue_.front()));
      queue_.pop_front();
    }
    queued_bytes_ -= taken_bytes;
    mutex_.Unlock();
    for (const std::string& line : lines) {
      const TraceFile::WriteOutcome outcome = writer_(line);
      if (outcome == TraceFile::WriteOutcome::kReaderGone) losses.push_back(Loss::kReaderGone);
      if (outcome == TraceFile::WriteOutcome::kFailed) losses.push_back(Loss::kWriteFailed);
    }
    lines.clear();
    mutex_.Lock();
    for (Loss why : losses) CountLost(1, why);
    losses.clear();
  }
}

void TraceOutput::CountLost(size_t count, Loss why) {
  if (lost_ == 0) first_loss_ = why;
  lost_ += count;
}

}  // namespace engine
