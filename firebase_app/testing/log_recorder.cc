#include "firebase_app/testing/log_recorder.h"

namespace firebase {

LogRecorder::LogRecorder(LogLevel threshold)
    : previous_threshold_(LogGetLevel()), previous_callback_(LogGetCallback(&previous_data_)) {
  LogSetCallback(&LogRecorder::Record, this);
  LogSetLevel(threshold);
}

LogRecorder::~LogRecorder() {
  LogSetLevel(previous_threshold_);
  LogSetCallback(previous_callback_, previous_data_);
}

void LogRecorder::Record(LogLevel level, const char* message, void* recorder) {
  auto* self = static_cast<LogRecorder*>(recorder);
  std::lock_guard<std::mutex> lock(self->mutex_);
  self->lines_.push_back({level, message});
}

std::vector<LogRecorder::Line> LogRecorder::lines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_;
}

std::vector<std::string> LogRecorder::messages() const {
  std::vector<std::string> result;
  for (const Line& line : lines()) result.push_back(line.message);
  return result;
}

std::vector<std::string> LogRecorder::messages(LogLevel level) const {
  std::vector<std::string> result;
  for (const Line& line : lines()) {
    if (line.level == level) result.push_back(line.message);
  }
  return result;
}

void LogRecorder::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.clear();
}

}  // namespace firebase
