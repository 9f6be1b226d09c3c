#include "engine/channel_trace.h"

#include <cstdio>
#include <utility>

#include "base/environment.h"
#include "engine/console_and_log_lines.h"
#include "engine/trace_file.h"
#include "engine/trace_output.h"

namespace engine {
namespace {

constexpr char kVariable[] = "TAVROLIN_TRACE_CHANNELS";

// The process's trace output, opened once and never destroyed, so that every engine appends to
// the same file and lines of a late reply never reach a closed one. None when the file cannot be
// opened.
TraceOutput* OpenOutput(const std::string& path) {
  TraceFile::OpenFailure failure = TraceFile::OpenFailure::kCannotOpen;
  std::shared_ptr<TraceFile> file = TraceFile::Open(path, &failure);
  if (file == nullptr) {
    if (failure == TraceFile::OpenFailure::kPipeWithoutReader) {
      WriteOutputLine(OutputStream::kStandardError,
                      "The channel trace is off: " + path + " is a pipe without a reader.");
    } else {
      WriteOutputLine(OutputStream::kStandardError,
                      "Failed to open the channel trace file " + path + ".");
    }
    return nullptr;
  }
  return new TraceOutput(
      [file](const std::string& line) { return file->Write(line.data(), line.size()); }, path);
}

void AppendHex(const uint8_t* bytes, size_t size, std::string* out) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out->reserve(out->size() + 2 * size);
  for (size_t i = 0; i < size; ++i) {
    out->push_back(kDigits[bytes[i] >> 4]);
    out->push_back(kDigits[bytes[i] & 0xF]);
  }
}

void AppendJsonString(const char* text, std::string* out) {
  out->push_back('"');
  for (const char* c = text; *c != '\0'; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    if (byte == '"' || byte == '\\') {
      out->push_back('\\');
      out->push_back(*c);
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof(escape), "\\u%04x", byte);
      *out += escape;
    } else {
      out->push_back(*c);
    }
  }
  out->push_back('"');
}

int64_t Micros(ChannelTrace::Clock::duration duration) {
  return std::chrono::duration_cast<std::chrono::microseconds>(duration).count();
}

}  // namespace

std::unique_ptr<ChannelTrace> ChannelTrace::FromEnvironment() {
  const std::optional<std::string> path = tavrolin::EnvironmentValue(kVariable);
  if (!path || path->empty()) return nullptr;
  static const Clock::time_point opened_at = Clock::now();
  static TraceOutput* const output = OpenOutput(*path);
  if (output == nullptr) return nullptr;
  return std::make_unique<ChannelTrace>([](std::string line) { output->Write(std::move(line)); },
                                        opened_at, [] { output->Flush(kFlushWait); });
}

ChannelTrace::ChannelTrace(LineWriter writer, Clock::time_point origin, std::function<void()> flush)
    : writer_(std::move(writer)), origin_(origin), flush_(std::move(flush)) {}

ChannelTrace::~ChannelTrace() {
  for (const auto& entry : pending_) {
    WriteLine(entry.second, "\"reply_size\":null,\"reply_time_us\":null,\"reply_hex\":null");
  }
  if (flush_) flush_();
}

uint64_t ChannelTrace::Begin(Direction direction, const char* channel, const uint8_t* message,
                             size_t size) {
  Pending pending;
  pending.sent_at = Clock::now();
  std::string& line = pending.line_start;
  line = "{\"time_us\":" + std::to_string(Micros(pending.sent_at - origin_)) + ",\"direction\":" +
         (direction == Direction::kToPlatform ? "\"to_platform\"" : "\"to_app\"") + ",\"channel\":";
  AppendJsonString(channel, &line);
  line += ",\"size\":" + std::to_string(size) + ",\"hex\":\"";
  AppendHex(message, size, &line);
  line += "\",";
  tavrolin::MutexLock lock(mutex_);
  const uint64_t id = next_id_++;
  pending_.emplace(id, std::move(pending));
  return id;
}

void ChannelTrace::Answer(uint64_t id, const uint8_t* reply, size_t size) {
  const Clock::time_point answered_at = Clock::now();
  tavrolin::MutexLock lock(mutex_);
  auto it = pending_.find(id);
  if (it == pending_.end()) return;
  std::string reply_fields = "\"reply_size\":" + std::to_string(size) + ",\"reply_time_us\":" +
                             std::to_string(Micros(answered_at - it->second.sent_at)) +
                             ",\"reply_hex\":\"";
  AppendHex(reply, size, &reply_fields);
  reply_fields.push_back('"');
  WriteLine(it->second, reply_fields);
  pending_.erase(it);
  if (first_reply_from_) {
    const Clock::time_point from = *first_reply_from_;
    first_reply_from_.reset();
    writer_(StartupStepLine("first_reply", from, answered_at - from));
  }
}

void ChannelTrace::RecordRegistrar(RegistrarEvent event, const char* registrar) {
  std::string line =
      "{\"time_us\":" + std::to_string(Micros(Clock::now() - origin_)) + ",\"registrar\":";
  AppendJsonString(registrar, &line);
  line += event == RegistrarEvent::kRequested ? ",\"event\":\"requested\"}\n"
                                              : ",\"event\":\"destroyed\"}\n";
  tavrolin::MutexLock lock(mutex_);
  writer_(std::move(line));
}

void ChannelTrace::RecordStartupStep(const char* step, Clock::time_point started_at,
                                     Clock::duration duration) {
  std::string line = StartupStepLine(step, started_at, duration);
  tavrolin::MutexLock lock(mutex_);
  writer_(std::move(line));
}

void ChannelTrace::TimeFirstReplyFrom(Clock::time_point started_at) {
  tavrolin::MutexLock lock(mutex_);
  if (first_reply_timed_) return;
  first_reply_timed_ = true;
  first_reply_from_ = started_at;
}

std::string ChannelTrace::StartupStepLine(const char* step, Clock::time_point started_at,
                                          Clock::duration duration) const {
  std::string line =
      "{\"time_us\":" + std::to_string(Micros(started_at - origin_)) + ",\"startup_step\":";
  AppendJsonString(step, &line);
  line += ",\"duration_us\":" + std::to_string(Micros(duration)) + "}\n";
  return line;
}

void ChannelTrace::WriteLine(const Pending& pending, const std::string& reply_fields) {
  std::string line;
  line.reserve(pending.line_start.size() + reply_fields.size() + 2);
  line += pending.line_start;
  line += reply_fields;
  line += "}\n";
  writer_(std::move(line));
}

}  // namespace engine
