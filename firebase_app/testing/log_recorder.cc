/*
 * Records log messages and debugger output in two separate lists while alive. Log messages reach
 * the recorder through the callback's context pointer, debugger output through a global pointer,
 * so only one recorder at a time can receive the latter. One mutex guards both lists, and readers
 * get copies.
 */
#include "firebase_app/testing/log_recorder.h"

#include <atomic>

#include "firebase_app/base/debug_output.h"

namespace firebase {
namespace {

// The recorder that receives the debugger output: the hook takes no context.
std::atomic<LogRecorder*> g_debugger_recorder{nullptr};

}  // namespace

LogRecorder::LogRecorder(LogLevel threshold)
    : previous_threshold_(LogGetLevel()), previous_callback_(LogGetCallback(&previous_data_)) {
  // Set before the hook is installed, so the first debugger output already finds its recorder; the
  // destructor removes the hook first for the same reason.
  g_debugger_recorder = this;
  SetDebuggerOutputSinkForTesting(&LogRecorder::RecordDebuggerOutput);
  LogSetCallback(&LogRecorder::Record, this);
  LogSetLevel(threshold);
}

LogRecorder::~LogRecorder() {
  LogSetLevel(previous_threshold_);
  LogSetCallback(previous_callback_, previous_data_);
  SetDebuggerOutputSinkForTesting(nullptr);
  g_debugger_recorder = nullptr;
}

void LogRecorder::Record(LogLevel level, const char* message, void* recorder) {
  auto* self = static_cast<LogRecorder*>(recorder);
  std::lock_guard<std::mutex> lock(self->mutex_);
  self->lines_.emplace_back(level, message);
}

void LogRecorder::RecordDebuggerOutput(const char* text) {
  // Loaded once, so the null check and the uses below see the same pointer.
  LogRecorder* self = g_debugger_recorder;
  if (!self) return;
  std::lock_guard<std::mutex> lock(self->mutex_);
  self->debugger_output_.push_back(text);
}

std::vector<LogRecorder::Line> LogRecorder::lines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_;
}

std::vector<std::string> LogRecorder::messages() const {
  std::vector<std::string> result;
  // Takes no lock here: lines() locks the mutex itself, and locking it twice on one thread is not
  // allowed.
  for (const Line& line : lines()) result.push_back(line.second);
  return result;
}

std::vector<std::string> LogRecorder::messages(LogLevel level) const {
  std::vector<std::string> result;
  for (const Line& line : lines()) {
    if (line.first == level) result.push_back(line.second);
  }
  return result;
}

std::vector<std::string> LogRecorder::debugger_output() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return debugger_output_;
}

void LogRecorder::Clear() {
  // Both lists are emptied under one lock, so no message can land between the two steps.
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.clear();
  debugger_output_.clear();
}

}  // namespace firebase
