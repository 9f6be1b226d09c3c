/*
 * Prints lines to a standard stream and mirrors them to a log file published through one atomic
 * pointer; lines printed before it is set reach only the stream.
 */
#include "engine/output.h"

#include <atomic>
#include <cstdio>

#include "engine/log_file.h"

namespace engine {
namespace {

// Made once and never destroyed: threads may still log while the process ends.
std::atomic<LogFile*> g_log_file{nullptr};

}  // namespace

void WriteOutputLine(OutputStream stream, const std::string& text) {
  std::FILE* file = stream == OutputStream::kStandardError ? stderr : stdout;
  std::fprintf(file, "%s\n", text.c_str());
  // A redirected stdout is usually buffered, so a crash could lose unflushed lines.
  std::fflush(file);
  AppendToLogFile((stream == OutputStream::kStandardError ? "ERROR: " : "INFO: ") + text);
}

void OpenLogFile(const std::string& path) {
  if (path.empty()) return;
  LogFile* expected = nullptr;
  auto* log_file = new LogFile(path);
  // Only one of several racing callers finds null; a loser's LogFile was never published, so no
  // other thread can reach it.
  if (!g_log_file.compare_exchange_strong(expected, log_file)) delete log_file;
}

void AppendToLogFile(const std::string& line) {
  LogFile* log_file = g_log_file.load();
  if (log_file != nullptr) log_file->Append(line);
}

bool LogFileIsKept() {
  LogFile* log_file = g_log_file.load();
  return log_file != nullptr && !log_file->GivenUp();
}

}  // namespace engine
