/*
 * Writes each channel message as one JSON line put together in two halves. Begin builds the half
 * known at sending and parks it in a slot; Answer finds the slot by id, adds the reply fields and
 * hands the line to the writer; the destructor completes whatever is left with nulls. The mutex
 * guards the slots and the first-reply state, while message lines are built and written outside
 * it. Registrar and start-up lines need no slot and go to the writer at once. FromEnvironment
 * connects each trace to one output shared by the process.
 */
#include "engine/channel_trace.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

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

// Grows `out` once and fills the digits in place, high half first: byte 0x0c gives "0c".
void AppendHex(const uint8_t* bytes, size_t size, std::string* out) {
  static constexpr char kDigits[] = "0123456789abcdef";
  const size_t start = out->size();
  out->resize(start + 2 * size);
  char* digit = &(*out)[start];
  for (size_t i = 0; i < size; ++i) {
    *digit++ = kDigits[bytes[i] >> 4];
    *digit++ = kDigits[bytes[i] & 0xF];
  }
}

template <typename Integer>
void AppendNumber(Integer value, std::string* out) {
  // A 64-bit integer takes at most 20 characters, sign included, so the conversion cannot run out
  // of room and its error code needs no check.
  char digits[24];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof(digits), value);
  out->append(digits, end.ptr);
}

void AppendJsonString(const char* text, std::string* out) {
  out->push_back('"');
  for (const char* c = text; *c != '\0'; ++c) {
    // Where char is signed, a byte of a multi-byte UTF-8 character would be negative and be taken
    // for a control character below.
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
  // Both statics are set once per process: later engines share the first one's time origin and
  // path even if the variable has changed since, and a failed opening is not tried again.
  static const Clock::time_point opened_at = Clock::now();
  static TraceOutput* const output = OpenOutput(*path);
  if (output == nullptr) return nullptr;
  return std::make_unique<ChannelTrace>([](const std::string& line) { output->Write(line); },
                                        opened_at, [] { output->Flush(kFlushWait); });
}

ChannelTrace::ChannelTrace(LineWriter writer, Clock::time_point origin, std::function<void()> flush)
    : writer_(std::move(writer)), origin_(origin), flush_(std::move(flush)) {}

// Reads the slots without the lock, so no other thread may still be using the trace.
ChannelTrace::~ChannelTrace() {
  // Reused slots are out of sending order; the ids restore it, since their high half is the
  // sending count.
  std::vector<Pending*> unanswered;
  for (Pending& pending : pending_) {
    if (pending.id != 0) unanswered.push_back(&pending);
  }
  // In the order they were sent.
  std::sort(unanswered.begin(), unanswered.end(),
            [](const Pending* a, const Pending* b) { return a->id < b->id; });
  for (Pending* pending : unanswered) {
    pending->line += "\"reply_size\":null,\"reply_time_us\":null,\"reply_hex\":null";
    WriteLine(pending->line);
  }
  if (flush_) flush_();
}

uint64_t ChannelTrace::Begin(Direction direction, const char* channel, const uint8_t* message,
                             size_t size) {
  const Clock::time_point sent_at = Clock::now();
  // The thread's buffer trades places with the slot's line, as the answering thread's does: once
  // they have grown, a message allocates nothing. Room for the whole line when the answer is no
  // longer than the message.
  static thread_local std::string line;
  line.clear();
  // Two digits for each byte of the message and of an equally long reply: 100 bytes with a
  // 3-character channel reserve 200 + 3 + 400.
  line.reserve(kLineRoom + std::strlen(channel) + 4 * size);
  line += "{\"time_us\":";
  AppendNumber(Micros(sent_at - origin_), &line);
  line += direction == Direction::kToPlatform ? ",\"direction\":\"to_platform\",\"channel\":"
                                              : ",\"direction\":\"to_app\",\"channel\":";
  AppendJsonString(channel, &line);
  line += ",\"size\":";
  AppendNumber(size, &line);
  line += ",\"hex\":\"";
  AppendHex(message, size, &line);
  // Stops after a comma: the reply fields follow directly, from Answer or the destructor.
  line += "\",";
  uint64_t id;
  {
    tavrolin::MutexLock lock(mutex_);
    uint32_t slot;
    if (free_slots_.empty()) {
      slot = static_cast<uint32_t>(pending_.size());
      pending_.emplace_back();
    } else {
      slot = free_slots_.back();
      free_slots_.pop_back();
    }
    Pending& pending = pending_[slot];
    // The first message, in slot 0, gets 0x100000001. If the second reuses that slot it gets
    // 0x200000001, so the first id no longer matches.
    id = (++sent_ << 32) | (uint64_t{slot} + 1);
    pending.id = id;
    pending.sent_at = sent_at;
    pending.line.swap(line);
  }
  // A long line's memory is not kept for the next.
  if (line.capacity() > kLongestKeptLine) std::string().swap(line);
  return id;
}

void ChannelTrace::Answer(uint64_t id, const uint8_t* reply, size_t size) {
  // Taken before the lock, so that waiting for it does not count as reply time.
  const Clock::time_point answered_at = Clock::now();
  // The line is finished and written outside the lock, so that a send on another thread seldom
  // finds it taken. The thread's buffer trades places with the slot's line.
  static thread_local std::string line;
  Clock::time_point sent_at;
  std::optional<Clock::time_point> first_reply_from;
  {
    tavrolin::MutexLock lock(mutex_);
    // Id 0 names no slot either.
    const uint64_t slot = (id & 0xffffffff) - 1;
    // For id 0 the unsigned subtraction wraps to the largest 64-bit value, which fails the size
    // check before the slot is indexed.
    if (slot >= pending_.size() || pending_[slot].id != id) return;
    Pending& pending = pending_[slot];
    // With the id reset, a second answer to the same message returns above and cannot put the slot
    // on the free list twice.
    pending.id = 0;
    free_slots_.push_back(static_cast<uint32_t>(slot));
    sent_at = pending.sent_at;
    // Cleared before the swap, so that the free slot is left with an empty string that still has
    // its memory.
    line.clear();
    line.swap(pending.line);
    // Empties the member under the lock, so that just one answer takes the start time.
    first_reply_from.swap(first_reply_from_);
  }
  line += "\"reply_size\":";
  AppendNumber(size, &line);
  line += ",\"reply_time_us\":";
  AppendNumber(Micros(answered_at - sent_at), &line);
  line += ",\"reply_hex\":\"";
  AppendHex(reply, size, &line);
  line.push_back('"');
  WriteLine(line);
  // A long line's memory is not kept for the next.
  if (line.capacity() > kLongestKeptLine) std::string().swap(line);
  if (first_reply_from) {
    // A start at 100 us and an answer at 400 us, both from the origin, give time_us 100 and
    // duration_us 300.
    writer_(StartupStepLine("first_reply", *first_reply_from, answered_at - *first_reply_from));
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
  // The flag stays set after an answer has taken the start time, so a later call cannot arm the
  // step again.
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

void ChannelTrace::WriteLine(std::string& line) {
  // Closes the object that Begin opened.
  line += "}\n";
  writer_(line);
}

}  // namespace engine
