/*
 * Takes the place of the log callback while alive, appends each message it receives to a list
 * under a lock, and puts the previous callback and threshold back on destruction. The message
 * readers work on the copy that lines() returns, so logging threads are not held up while they
 * filter.
 */
#include "firebase_app/log_capture.h"

namespace firebase {

LogCapture::LogCapture(LogLevel threshold)
    : previous_threshold_(LogGetLevel()), previous_callback_(LogGetCallback(&previous_data_)) {
  // Passes this object as the context that Record casts back, so its address must stay fixed.
  LogSetCallback(&LogCapture::Record, this);
  LogSetLevel(threshold);
}

LogCapture::~LogCapture() {
  LogSetLevel(previous_threshold_);
  LogSetCallback(previous_callback_, previous_data_);
}

void LogCapture::Record(LogLevel level, const char* message, void* capture) {
  auto* self = static_cast<LogCapture*>(capture);
  std::lock_guard<std::mutex> lock(self->mutex_);
  self->lines_.push_back({level, message});
}

std::vector<LogCapture::Line> LogCapture::lines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_;
}

std::vector<std::string> LogCapture::messages() const {
  std::vector<std::string> result;
  for (const Line& line : lines()) result.push_back(line.message);
  return result;
}

std::vector<std::string> LogCapture::messages(LogLevel level) const {
  std::vector<std::string> result;
  for (const Line& line : lines()) {
    if (line.level == level) result.push_back(line.message);
  }
  return result;
}

void LogCapture::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.clear();
}

}  // namespace firebase
