/*
 * Append stamps the line before taking the lock, then opens the file if needed, rotates when the
 * line would not fit, writes and flushes. size_ starts from the file's length at opening and grows
 * with each write, so deciding on rotation needs no file query. A failed open, rotation or write
 * ends in FailLocked, after which failed_ makes later calls return early.
 */
#include "engine/log_file.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

namespace engine {
namespace {

namespace fs = std::filesystem;

// "2026-12-15T17:53:37.123Z "
std::string Timestamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
#ifdef _WIN32
  gmtime_s(&utc, &seconds);
#else
  gmtime_r(&seconds, &utc);
#endif
  char text[32];
  const size_t length = std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(text + length, sizeof(text) - length, ".%03dZ ", static_cast<int>(millis));
  return text;
}

// The path as the system's file calls take it; none (empty) when `utf8` is not UTF-8.
fs::path NativePath(const std::string& utf8) {
  try {
    return fs::u8path(utf8);
  } catch (...) {
    return fs::path();
  }
}

std::FILE* OpenForAppending(const fs::path& path) {
#ifdef _WIN32
  return _wfopen(path.c_str(), L"ab");
#else
  return std::fopen(path.c_str(), "ab");
#endif
}

// Moves `from` to `to`, replacing it; a missing `from` is no failure.
bool MoveReplacing(const fs::path& from, const fs::path& to) {
  std::error_code error;
  // A missing file leaves the error clear and counts as success; a failed lookup sets it.
  if (!fs::exists(from, error)) return !error;
  fs::remove(to, error);
  fs::rename(from, to, error);
  return !error;
}

}  // namespace

LogFile::LogFile(std::string path, uint64_t rotation_bytes)
    : path_(std::move(path)), rotation_bytes_(rotation_bytes) {}

LogFile::~LogFile() {
  if (file_ != nullptr) std::fclose(file_);
}

void LogFile::Append(const std::string& line) {
  const std::string text = Timestamp() + line + "\n";
  tavrolin::MutexLock lock(mutex_);
  if (failed_) return;
  if (file_ == nullptr && !OpenLocked()) return FailLocked();
  // An empty file takes a line of any length, since rotating could not make it fit. With a limit
  // of 100 and 80 bytes written, 20 more still fit but 21 rotate first.
  if (size_ > 0 && size_ + text.size() > rotation_bytes_ && !RotateLocked()) return FailLocked();
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
    return FailLocked();
  }
  size_ += text.size();
}

bool LogFile::OpenLocked() {
  const fs::path path = NativePath(path_);
  if (path.empty()) return false;
  std::error_code error;
  // The error is not checked here: without the folder the open below fails.
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), error);
  file_ = OpenForAppending(path);
  if (file_ == nullptr) return false;
  const uint64_t size = fs::file_size(path, error);
  size_ = error ? 0 : size;
  return true;
}

bool LogFile::RotateLocked() {
  // Closed first because Windows does not rename a file held open this way; the null pointer keeps
  // FailLocked from closing it twice.
  std::fclose(file_);
  file_ = nullptr;
  const fs::path path = NativePath(path_);
  fs::path first = path;
  first += ".1";
  fs::path second = path;
  second += ".2";
  // Moves ".1" away first, or the current file would replace it.
  if (!MoveReplacing(first, second) || !MoveReplacing(path, first)) return false;
  return OpenLocked();
}

void LogFile::FailLocked() {
  failed_ = true;
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  std::fprintf(stderr, "Failed to write the log file \"%s\"; its lines are dropped from now on.\n",
               path_.c_str());
  std::fflush(stderr);
}

}  // namespace engine
