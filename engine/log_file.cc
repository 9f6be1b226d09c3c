#include "engine/log_file.h"

#include <cstdio>
#include <ctime>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/console_and_log_lines.h"

namespace engine {
namespace {

#ifdef _WIN32
constexpr char kSeparators[] = "/\\";
#else
constexpr char kSeparators[] = "/";
#endif

// How often a line looks again at a lock another holder has.
constexpr std::chrono::microseconds kLockPoll{200};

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

// `line` and an end of line as the C runtime's text streams (standard output among them) write
// them: on Windows each "\n" is "\r\n".
std::string WithLineEnds(const std::string& line) {
#ifdef _WIN32
  std::string text;
  text.reserve(line.size() + 2);
  for (const char c : line) {
    if (c == '\n') text += '\r';
    text += c;
  }
  return text + "\r\n";
#else
  return line + "\n";
#endif
}

// The folder part of `path` ("" for a bare name; the root itself for a file in the root).
std::string FolderOf(const std::string& path) {
  const size_t separator = path.find_last_of(kSeparators);
  if (separator == std::string::npos) return std::string();
  return path.substr(0, separator == 0 ? 1 : separator);
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// What went wrong, in the program's own words (the same on every platform).
std::string Reason(const std::error_code& error) {
  if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted) {
    return "permission denied";
  }
  if (error == std::errc::read_only_file_system) return "the file system is read-only";
  if (error == std::errc::no_space_on_device) return "the disk is full";
  if (error == std::errc::file_too_large) return "the file is as large as the system allows";
  if (error == std::errc::filename_too_long) return "the name is too long";
  if (error == std::errc::no_such_file_or_directory) return "a folder on its path is missing";
  if (error == std::errc::not_a_directory) return "a file is where a folder should be";
  if (error == std::errc::invalid_argument) return "the path is not valid";
  return "system error " + std::to_string(error.value());
}

// Renames `from` to `to` for the rotation of the log file at `path`; a missing `from` was moved
// away by someone else already. Returns what failed, or nothing.
std::string RenameForRotation(const std::string& path, const std::string& from,
                              const std::string& to) {
  std::error_code error;
  if (MoveReplacing(from, to, &error) != MoveOutcome::kFailed) return std::string();
  return "Failed to rotate the log file " + Quoted(path) + ": cannot rename " + Quoted(from) +
         " to " + Quoted(to) + ": " + Reason(error);
}

}  // namespace

LogFile::LogFile(std::string path, uint64_t rotation_bytes)
    : path_(std::move(path)), rotation_bytes_(rotation_bytes) {}

LogFile::~LogFile() = default;

void LogFile::Append(const std::string& line) {
  const std::string text = Timestamp() + WithLineEnds(line);
  tavrolin::MutexLock lock(mutex_);
  if (failed_) return;
  if (file_ == nullptr && !OpenLocked()) return;
  const auto give_up = std::chrono::steady_clock::now() + kLockWait;
  for (;;) {
    const Hold hold = HoldLocked(give_up);
    if (hold == Hold::kFailed) return;
    const bool locked = hold == Hold::kLocked;
    std::error_code error;
    uint64_t size = 0;
    bool written = file_->Size(&size, &error);
    if (written && locked && size > 0 && size + text.size() > rotation_bytes_) {
      const std::string first = path_ + ".1";
      std::string failure = RenameForRotation(path_, first, path_ + ".2");
      if (failure.empty()) failure = RenameForRotation(path_, path_, first);
      file_->Unlock();
      if (!failure.empty()) return FailLocked(failure);
      if (!OpenLocked()) return;
      continue;  // The new file, under its own lock.
    }
    written = written && file_->Append(text.data(), text.size(), &error);
    if (locked) file_->Unlock();
    if (!written) {
      FailLocked("Failed to write the log file " + Quoted(path_) + ": " + Reason(error));
    }
    return;
  }
}

LogFile::Hold LogFile::HoldLocked(std::chrono::steady_clock::time_point give_up) {
  for (;;) {
    // Once the path names another file (another instance rotated this one, or it was moved or
    // removed), lines go to that one.
    if (lock_held_up_) {
      if (file_->IsNamedBy(path_)) return Hold::kHeldUp;
      if (!OpenLocked()) return Hold::kFailed;
      continue;
    }
    if (file_->TryLock()) {
      if (file_->IsNamedBy(path_)) return Hold::kLocked;
      file_->Unlock();
      if (!OpenLocked()) return Hold::kFailed;
      continue;
    }
    std::this_thread::sleep_for(kLockPoll);
    if (std::chrono::steady_clock::now() >= give_up) {
      lock_held_up_ = true;
      if (!hold_up_reported_) {
        hold_up_reported_ = true;
        WriteConsoleLine(OutputStream::kStandardError,
                         "The log file \"" + path_ +
                             "\" stays locked by another program: lines go on into it without "
                             "the lock, and it is not rotated while that lasts.");
      }
    }
  }
}

bool LogFile::OpenLocked() {
  file_.reset();
  lock_held_up_ = false;
  SharedAppendFile::OpenOutcome outcome;
  std::error_code error;
  file_ = SharedAppendFile::Open(path_, &outcome, &error);
  // A folder on the way is missing (or a file is in its place): the folders are made, which says
  // what is in the way if they cannot be.
  if (file_ == nullptr && outcome == SharedAppendFile::OpenOutcome::kFailed &&
      (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory)) {
    if (!MakeFoldersLocked()) return false;
    file_ = SharedAppendFile::Open(path_, &outcome, &error);
  }
  if (file_ != nullptr) return true;
  FailLocked(
      "Failed to open the log file " + Quoted(path_) + ": " +
      (outcome == SharedAppendFile::OpenOutcome::kNotRegularFile
           ? std::string("it is not a regular file (a folder, FIFO, pipe or device is there)")
           : Reason(error)));
  return false;
}

bool LogFile::MakeFoldersLocked() {
  // The deepest folder of the path that is there, then each missing one below it in turn.
  std::vector<std::string> missing;
  std::string folder = FolderOf(path_);
  FolderState state = FolderState::kMissing;
  while (!folder.empty() && (state = InspectFolder(folder)) == FolderState::kMissing) {
    missing.push_back(folder);
    const std::string parent = FolderOf(folder);
    if (parent == folder) break;
    folder = parent;
  }
  const std::string failure = "Failed to create the folder of the log file " + Quoted(path_);
  if (state == FolderState::kOther) {
    FailLocked(failure + ": " + Quoted(folder) + " is a file, not a folder");
    return false;
  }
  for (auto made = missing.rbegin(); made != missing.rend(); ++made) {
    std::error_code error;
    if (!MakeFolder(*made, &error)) {
      FailLocked(failure + ": cannot make " + Quoted(*made) + ": " + Reason(error));
      return false;
    }
  }
  return true;
}

bool LogFile::GivenUp() {
  tavrolin::MutexLock lock(mutex_);
  return failed_;
}

void LogFile::FailLocked(const std::string& what) {
  failed_ = true;
  file_.reset();
  WriteConsoleLine(OutputStream::kStandardError, what + "; its lines are dropped from now on.");
}

}  // namespace engine
