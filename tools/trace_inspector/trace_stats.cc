/*
 * Adds up trace lines into per-channel, per-registrar and per-step figures, doing as little work
 * per line as it can. Count scans a line quickly, applies the filter and sends it to the part for
 * its kind; the slower full reading is used only where a name may hold escapes. The lookup maps
 * store positions in the result vectors, so those vectors may only grow at the end while lines are
 * added. Result therefore sorts copies.
 */
#include "tools/trace_inspector/trace_stats.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <variant>

#include "client_wrapper/codec/error_envelope.h"
#include "codec_text/channel_trace_reader.h"
#include "codec_text/hex_digits.h"
#include "tools/trace_inspector/block_line_reader.h"

namespace trace_inspector {
namespace {

// The full reading of `line`, for the names with their escapes resolved: `*parsed` when the
// caller has it, else read into `storage` and `*parsed` pointed at it.
bool ParseFully(std::string_view line, const codec_text::TraceLine** parsed,
                codec_text::TraceLine* storage, std::string* error) {
  if (*parsed != nullptr) return true;
  // A successful reading lives in the caller's `storage`, so names taken from it are good only as
  // long as that object.
  if (!codec_text::ParseTraceLine(std::string(line), storage, error)) return false;
  *parsed = storage;
  return true;
}

// Whether the names of a registrar or start-up step line must come from the full reading. A line
// without a backslash has no escapes, and one the scan accepts the full reading accepts too, with
// the same values: its names are the scanned ones. Otherwise only the full reading resolves
// them, and sees what else is wrong with the line.
bool NeedsFullReading(std::string_view line, const codec_text::TraceLine* parsed) {
  // A reading the caller already has costs nothing, so it is used even for a line without escapes.
  return parsed != nullptr || line.find('\\') != std::string_view::npos;
}

// Whether a reply, in hex as its trace line holds it, starts as an error envelope; reads only the
// digits of that start, since the statistics ask it of every answer.
bool StartsAsErrorEnvelopeHex(std::string_view reply_hex) {
  uint8_t start[std::size(flutter::kErrorEnvelopeStart)];
  // Two digits make a byte. A reply too short for the whole start, such as an empty one, cannot be
  // an envelope, and this also keeps the substr calls below in range.
  if (reply_hex.size() < 2 * std::size(start)) return false;
  for (size_t i = 0; i < std::size(start); ++i) {
    unsigned byte = 0;
    // The scan did not check the digits, so a bad one can turn up here; the reply then just does
    // not count as an envelope.
    if (!codec_text::ReadHexDigits(reply_hex.substr(2 * i), 2, &byte)) return false;
    start[i] = static_cast<uint8_t>(byte);
  }
  return flutter::StartsAsErrorEnvelope(start, std::size(start));
}

}  // namespace

// The filter never changes afterwards, which is what lets FindChannel keep its verdict on a
// channel for good.
TraceStatsCollector::TraceStatsCollector(TraceFilter filter) : filter_(std::move(filter)) {}

bool TraceStatsCollector::Count(std::string_view line, const codec_text::TraceLine* parsed,
                                std::string* error) {
  ScannedLine scanned;
  const char* scan_error = nullptr;
  if (!ScanTraceLine(line, &scanned, &scan_error)) {
    *error = scan_error;
    return false;
  }
  if (scanned.is_registrar) {
    // A line the filter leaves out is a success that counts nothing; the || keeps AddRegistrar
    // from running for it.
    return !filter_.SelectsRegistrar(scanned.time_us) || AddRegistrar(scanned, line, parsed, error);
  }
  if (scanned.is_startup_step) {
    return !filter_.SelectsStartupStep(scanned.time_us) ||
           AddStartupStep(scanned, line, parsed, error);
  }
  // The channel comes before the rest of the filter because its verdict is remembered per name,
  // whereas time, direction and answer differ from line to line.
  const Channel* channel = FindChannel(scanned.channel, line, parsed, error);
  if (channel == nullptr) return false;
  if (!channel->selected || !filter_.SelectsExchange(scanned.time_us, scanned.direction,
                                                     scanned.answered, scanned.reply_time_us)) {
    return true;
  }
  // Reached by position, not by a stored pointer: channels_ may move its elements when a new
  // channel is added.
  ChannelStats& stats = channels_[channel->index];
  ++stats.messages;
  // Two digits a byte, and the scan has refused odd counts: "0c0100" adds 3.
  stats.bytes_sent += scanned.hex.size() / 2;
  // Leaves before the time figures, so that the zero time of a missing reply cannot pull down the
  // minimum or the percentiles.
  if (!scanned.answered) {
    ++stats.unanswered;
    return true;
  }
  stats.bytes_answered += scanned.reply_hex.size() / 2;
  stats.total_answer_us += scanned.reply_time_us;
  stats.answer_times.Add(scanned.reply_time_us);
  // An empty answer still counts as answered, with its time included above.
  if (scanned.reply_hex.empty()) ++stats.empty_answers;
  if (StartsAsErrorEnvelopeHex(scanned.reply_hex)) ++stats.error_envelopes;
  return true;
}

const TraceStatsCollector::Channel* TraceStatsCollector::FindChannel(
    std::string_view raw, std::string_view line, const codec_text::TraceLine* parsed,
    std::string* error) {
  auto found = by_raw_name_.find(raw);
  // The pointer stays good when more channels are entered: an unordered_map does not move its
  // elements on rehashing.
  if (found != by_raw_name_.end()) return &found->second;
  codec_text::TraceLine storage;
  if (!ParseFully(line, &parsed, &storage, error)) return nullptr;
  const std::string& name = std::get<codec_text::TracedMessage>(*parsed).channel;
  Channel channel;
  // A channel that is not selected is remembered as well, so its later lines need no full reading.
  // It gets no entry in channels_ and so does not show in the result.
  channel.selected = filter_.SelectsChannel(name);
  if (channel.selected) {
    // Taken before the element is added, when the size is the position it will get.
    channel.index = channels_.size();
    channels_.emplace_back().channel = name;
  }
  // The key has to view the copy in raw_names_, since `raw` points into the caller's line. A deque
  // does not move its strings when it grows at the end; in a vector, short strings would move and
  // leave the keys dangling.
  return &by_raw_name_.emplace(raw_names_.emplace_back(raw), channel).first->second;
}

bool TraceStatsCollector::AddRegistrar(const ScannedLine& scanned, std::string_view line,
                                       const codec_text::TraceLine* parsed, std::string* error) {
  std::string_view name = scanned.name;
  std::string_view event = scanned.event;
  // Declared outside the block below, because `name` and `event` may view strings inside it until
  // the end of the function.
  codec_text::TraceLine storage;
  if (NeedsFullReading(line, parsed)) {
    if (!ParseFully(line, &parsed, &storage, error)) return false;
    const auto& registrar = std::get<codec_text::TracedRegistrar>(*parsed);
    name = registrar.registrar;
    event = registrar.event;
  }
  // std::less<> lets the map search with a string_view, so a std::string is made only for a new
  // registrar.
  auto it = registrar_index_.find(name);
  if (it == registrar_index_.end()) {
    it = registrar_index_.emplace(std::string(name), registrars_.size()).first;
    registrars_.emplace_back().registrar = std::string(name);
  }
  RegistrarStats& stats = registrars_[it->second];
  // Another event changes neither counter, though its registrar is still entered.
  if (event == "requested") ++stats.requested;
  if (event == "destroyed") ++stats.destroyed;
  return true;
}

bool TraceStatsCollector::AddStartupStep(const ScannedLine& scanned, std::string_view line,
                                         const codec_text::TraceLine* parsed, std::string* error) {
  std::string_view name = scanned.name;
  codec_text::TraceLine storage;
  if (NeedsFullReading(line, parsed)) {
    if (!ParseFully(line, &parsed, &storage, error)) return false;
    name = std::get<codec_text::TracedStartupStep>(*parsed).step;
  }
  auto it = startup_step_index_.find(name);
  if (it == startup_step_index_.end()) {
    it = startup_step_index_.emplace(std::string(name), startup_steps_.size()).first;
    // Only a step's first line sets its times. If "window" comes again from a second start-up, the
    // count becomes 2 and the start and duration stay.
    StartupStepStats& first = startup_steps_.emplace_back();
    first.step = std::string(name);
    first.time_us = scanned.time_us;
    first.duration_us = scanned.duration_us;
  }
  ++startup_steps_[it->second].count;
  return true;
}

TraceStats TraceStatsCollector::Result() const {
  TraceStats result;
  result.channels = channels_;
  // std::sort does not keep the order of equal elements, so the name decides between equal totals
  // and the output stays the same from run to run.
  std::sort(result.channels.begin(), result.channels.end(),
            [](const ChannelStats& a, const ChannelStats& b) {
              if (a.total_answer_us != b.total_answer_us) {
                return a.total_answer_us > b.total_answer_us;
              }
              return a.channel < b.channel;
            });
  result.registrars = registrars_;
  result.startup_steps = startup_steps_;
  // Steps that start at the same time keep the order in which they were first seen.
  std::stable_sort(
      result.startup_steps.begin(), result.startup_steps.end(),
      [](const StartupStepStats& a, const StartupStepStats& b) { return a.time_us < b.time_us; });
  for (const ChannelStats& channel : channels_) result.exchanges += channel.messages;
  return result;
}

bool CollectTraceStats(std::FILE* file, TraceStatsCollector* collector,
                       const std::function<void(uint64_t, const std::string&)>& on_malformed) {
  BlockLineReader reader(file);
  std::string_view line;
  std::string error;
  uint64_t line_number = 0;
  while (reader.Next(&line)) {
    // Counted before blank lines are passed over, so that the number given to `on_malformed`
    // matches the file.
    ++line_number;
    if (line.empty()) continue;
    if (!collector->Add(line, &error)) on_malformed(line_number, error);
  }
  // Next also ends the loop when reading fails; this tells that apart from the end of the file.
  return !reader.failed();
}

}  // namespace trace_inspector
