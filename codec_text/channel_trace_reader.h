// Reads the lines of a channel trace (the JSON lines the engine writes under
// TAVROLIN_TRACE_CHANNELS; keys in engine/channel_trace.h). Keys it does not know are skipped, so
// that later fields do not break older readers. Pure functions; any thread.
#ifndef CODEC_TEXT_CHANNEL_TRACE_READER_H_
#define CODEC_TEXT_CHANNEL_TRACE_READER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace codec_text {

struct TracedMessage {
  int64_t time_us = 0;
  std::string direction;
  std::string channel;
  std::vector<uint8_t> message;
  // None when the message was never answered.
  std::optional<std::vector<uint8_t>> reply;
  int64_t reply_time_us = 0;
};

// A plugin registrar the engine handed out or destroyed.
struct TracedRegistrar {
  int64_t time_us = 0;
  std::string registrar;
  std::string event;  // "requested" or "destroyed"
};

// A step of the program's start-up.
struct TracedStartupStep {
  int64_t time_us = 0;  // The step's start; negative when it began before the trace opened.
  std::string step;     // "window", "engine", ...
  int64_t duration_us = 0;
};

// One line: a registrar line when it has the key "registrar", a start-up step when it has the key
// "startup_step", else a message.
using TraceLine = std::variant<TracedMessage, TracedRegistrar, TracedStartupStep>;

// Reads one line. On failure returns false and sets `error` to what is wrong with it.
bool ParseTraceLine(const std::string& line, TraceLine* parsed, std::string* error);

}  // namespace codec_text

#endif  // CODEC_TEXT_CHANNEL_TRACE_READER_H_
