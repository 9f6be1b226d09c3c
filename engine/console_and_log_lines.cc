#include "engine/console_and_log_lines.h"

#include <atomic>
#include <cstdio>
#include <string>

#include "engine/log_file.h"

namespace engine {
namespace {

// Made once and never destroyed: threads may still log while the process ends.
std::atomic<LogFile*> g_log_file{nullptr};

std::FILE* FileOf(OutputStream stream) {
  return stream == OutputStream::kStandardError ? stderr : stdout;
}

// The level a line of `stream` has in the log file.
std::string LevelOf(OutputStream stream) {
  return stream == OutputStream::kStandardError ? "ERROR: " : "INFO: ";
}

}  // namespace

void WriteOutputLine(OutputStream stream, const std::string& text) {
  WriteConsoleLine(stream, text);
  AppendToLogFile(LevelOf(stream) + text);
}

void WriteOutputLines(OutputStream stream, std::string_view lines) {
  if (lines.empty()) return;
  std::FILE* file = FileOf(stream);
  std::fwrite(lines.data(), 1, lines.size(), file);
  if (lines.back() != '\n') std::fputc('\n', file);
  std::fflush(file);
  if (g_log_file.load() == nullptr) return;
  const std::string level = LevelOf(stream);
  while (!lines.empty()) {
    const size_t end = lines.find('\n');
    AppendToLogFile(level + std::string(lines.substr(0, end)));
    lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
  }
}

void WriteConsoleLine(OutputStream stream, const std::string& text) {
  std::FILE* file = FileOf(stream);
  std::fprintf(file, "%s\n", text.c_str());
  std::fflush(file);
}

void FlushOutputStreams() {
  // The engine writes through the C runtime's standard streams at every use, so once what they
  // buffered is flushed, output follows wherever the process rebound them.
  std::fflush(stdout);
  std::fflush(stderr);
}

void OpenLogFile(const std::string& path) {
  if (path.empty()) return;
  LogFile* expected = nullptr;
  auto* log_file = new LogFile(path);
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
