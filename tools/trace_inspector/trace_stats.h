// Statistics of a channel trace: per channel, the messages, bytes, answer times and kinds of
// answer; per plugin registrar, its requests and destructions; per start-up step, how long it
// took. Memory grows with the number of channels, registrars and step names, not of messages.
// Not thread-safe; one owner.
#ifndef TOOLS_TRACE_INSPECTOR_TRACE_STATS_H_
#define TOOLS_TRACE_INSPECTOR_TRACE_STATS_H_

#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "codec_text/channel_trace_reader.h"
#include "tools/trace_inspector/latency_sketch.h"
#include "tools/trace_inspector/trace_filter.h"
#include "tools/trace_inspector/trace_line_scan.h"

namespace trace_inspector {

struct ChannelStats {
  std::string channel;
  uint64_t messages = 0;
  uint64_t bytes_sent = 0;
  uint64_t bytes_answered = 0;
  int64_t total_answer_us = 0;  // Over the answered messages.
  LatencySketch answer_times;   // Of the answered messages.
  uint64_t unanswered = 0;
  uint64_t empty_answers = 0;    // Answered with no bytes: nothing handled the channel.
  uint64_t error_envelopes = 0;  // Answered [code, message, details] with a string code.
};

struct RegistrarStats {
  std::string registrar;
  uint64_t requested = 0;
  uint64_t destroyed = 0;
};

struct StartupStepStats {
  std::string step;
  int64_t time_us = 0;  // The start and duration of the step's first line.
  int64_t duration_us = 0;
  uint64_t count = 0;  // Its lines: one per start-up the trace holds.
};

struct TraceStats {
  std::vector<ChannelStats> channels;      // By total answer time, longest first; then by name.
  std::vector<RegistrarStats> registrars;  // In the order first seen.
  std::vector<StartupStepStats> startup_steps;  // By start, earliest first.
  uint64_t exchanges = 0;                       // The messages of all channels.
};

class TraceStatsCollector {
 public:
  explicit TraceStatsCollector(TraceFilter filter);

  // Counts one trace line if the filter selects it. A malformed line counts nothing: false, with
  // `error` set to what is wrong with it.
  bool Add(std::string_view line, std::string* error) { return Count(line, nullptr, error); }
  // The same for a line codec_text::ParseTraceLine has read into `parsed`: the names are taken
  // from it instead of being read a second time. The same lines are malformed as by Add above.
  bool Add(std::string_view line, const codec_text::TraceLine& parsed, std::string* error) {
    return Count(line, &parsed, error);
  }

  // The statistics so far, sorted.
  TraceStats Result() const;

 private:
  struct Channel {
    bool selected = false;
    size_t index = 0;  // In channels_, when selected.
  };

  // `parsed` is the full reading of `line`, or null when there is none yet.
  bool Count(std::string_view line, const codec_text::TraceLine* parsed, std::string* error);
  bool AddRegistrar(const ScannedLine& scanned, std::string_view line,
                    const codec_text::TraceLine* parsed, std::string* error);
  bool AddStartupStep(const ScannedLine& scanned, std::string_view line,
                      const codec_text::TraceLine* parsed, std::string* error);
  // The channel whose raw (escaped) name is `raw`, entered on first sight; null when the line is
  // malformed in a way only the full reading sees.
  const Channel* FindChannel(std::string_view raw, std::string_view line,
                             const codec_text::TraceLine* parsed, std::string* error);

  const TraceFilter filter_;
  // Keyed by views of raw_names_, so that looking up a known channel copies nothing.
  std::unordered_map<std::string_view, Channel> by_raw_name_;
  std::deque<std::string> raw_names_;  // Stable addresses.
  std::vector<ChannelStats> channels_;
  std::map<std::string, size_t, std::less<>> registrar_index_;
  std::vector<RegistrarStats> registrars_;
  std::map<std::string, size_t, std::less<>> startup_step_index_;
  std::vector<StartupStepStats> startup_steps_;
};

// Reads the trace `file` to its end through `collector`; each malformed line is passed to
// `on_malformed` with its number (from 1) and what is wrong. False on a read error.
bool CollectTraceStats(std::FILE* file, TraceStatsCollector* collector,
                       const std::function<void(uint64_t, const std::string&)>& on_malformed);

}  // namespace trace_inspector

#endif  // TOOLS_TRACE_INSPECTOR_TRACE_STATS_H_
