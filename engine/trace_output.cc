#include "engine/trace_output.h"

#include <thread>
#include <utility>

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
  }
  changed_.NotifyAll();
}

size_t TraceOutput::Flush(std::chrono::milliseconds wait) {
  size_t lost;
  Loss why;
  {
    tavrolin::MutexLock lock(mutex_);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while ((!queue_.empty() || writing_) && changed_.WaitUntil(mutex_, deadline)) {
    }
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
  // Held from here on, except while a line is written: the thread never ends.
  mutex_.Lock();
  while (true) {
    writing_ = false;
    changed_.NotifyAll();
    while (queue_.empty()) changed_.Wait(mutex_);
    std::string line = std::move(queue_.front());
    queue_.pop_front();
    queued_bytes_ -= line.size();
    writing_ = true;
    mutex_.Unlock();
    const TraceFile::WriteOutcome outcome = writer_(line);
    mutex_.Lock();
    if (outcome == TraceFile::WriteOutcome::kReaderGone) CountLost(1, Loss::kReaderGone);
    if (outcome == TraceFile::WriteOutcome::kFailed) CountLost(1, Loss::kWriteFailed);
  }
}

void TraceOutput::CountLost(size_t count, Loss why) {
  if (lost_ == 0) first_loss_ = why;
  lost_ += count;
}

}  // namespace engine
