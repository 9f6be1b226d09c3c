/*
 * Writes finished statistics as an aligned text table or as one JSON object. Both take the entries
 * in the order TraceStats holds them and do no sorting or counting of their own. The table
 * collects rows of text first, since column widths are known only when all rows are there, while
 * the JSON is appended piece by piece. Percentiles are worked out from each channel's sketch at
 * the time of writing.
 */
#include "tools/trace_inspector/trace_stats_report.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <vector>

#include "tools/trace_inspector/json_text.h"

namespace trace_inspector {
namespace {

using Row = std::vector<std::string>;

std::string Number(uint64_t value) { return std::to_string(value); }
std::string Number(int64_t value) { return std::to_string(value); }
// The shortest text that reads back as `value` itself: a bound that a reader checks against must
// not come out smaller than it is (six decimals made 1/128 0.007812).
std::string Number(double value) {
  // The longest shortest form of a double has 24 characters, so 32 are enough. to_chars writes no
  // terminating zero, so the returned end pointer sets the length; 1/128 gives 0.0078125.
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof(text), value).ptr);
}

std::string PercentError() {
  char text[16];
  // Rounded to one decimal for people to read: 1/128 would show as 0.8%. StatsJson gives the
  // unrounded value.
  std::snprintf(text, sizeof(text), "%.1f%%", LatencySketch::kRelativeError * 100);
  return text;
}

// The answer-time columns: min, p50, p90, p99, max; dashes when nothing was answered.
void AppendTimes(const LatencySketch& times, Row* row) {
  // Five dashes, one for each time column, keep the counts that follow under their own headings.
  if (times.count() == 0) {
    row->insert(row->end(), 5, "-");
    return;
  }
  row->push_back(Number(times.min()));
  // The ~ marks the percentiles as approximate; min and max go without it.
  for (int percent : {50, 90, 99}) row->push_back("~" + Number(times.Percentile(percent)));
  row->push_back(Number(times.max()));
}

// `rows` in columns two spaces apart: the first column left-aligned, the others right-aligned.
std::string Columns(const std::vector<Row>& rows) {
  std::vector<size_t> widths;
  for (const Row& row : rows) {
    // Grows to the longest row so far and never shrinks; new columns start at width 0.
    widths.resize(std::max(widths.size(), row.size()));
    for (size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
  }
  std::string text;
  for (const Row& row : rows) {
    std::string line;
    for (size_t i = 0; i < row.size(); ++i) {
      const std::string padding(widths[i] - row[i].size(), ' ');
      if (i > 0) line += "  ";
      // In a column of width 5, "ab" becomes "ab" and three blanks when it comes first, and three
      // blanks and "ab" anywhere else.
      line += i == 0 ? row[i] + padding : padding + row[i];
    }
    // In a line of nothing but blanks the search gives npos, and npos + 1 wraps to 0, so the whole
    // line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  return text;
}

// Opens the `index`th object of a JSON array with its name member, `"key":name`.
void OpenNamedObject(size_t index, const char* key, const std::string& name, std::string* json) {
  *json += index == 0 ? "{\"" : ",{\"";
  *json += key;
  *json += "\":";
  // The name comes from the trace and may hold quotes or backslashes, so it needs escaping; the
  // keys are plain literals. The object is left open for the caller to add members and the closing
  // brace.
  AppendJsonString(name, json);
}

}  // namespace

std::string StatsTable(const TraceStats& stats) {
  std::string text = Number(stats.exchanges) + " exchanges on " +
                     Number(uint64_t{stats.channels.size()}) +
                     " channels; answer times in microseconds, p50/p90/p99 within " +
                     PercentError() + " (log-bucketed)\n";
  // Thirteen headings: five filled by the row below, five by AppendTimes and three pushed after
  // it. A new column has to go into the same place in both.
  std::vector<Row> rows = {{"channel", "messages", "sent B", "answered B", "total us", "min", "p50",
                            "p90", "p99", "max", "unanswered", "empty", "errors"}};
  for (const ChannelStats& channel : stats.channels) {
    Row row = {channel.channel, Number(channel.messages), Number(channel.bytes_sent),
               Number(channel.bytes_answered), Number(channel.total_answer_us)};
    AppendTimes(channel.answer_times, &row);
    row.push_back(Number(channel.unanswered));
    row.push_back(Number(channel.empty_answers));
    row.push_back(Number(channel.error_envelopes));
    rows.push_back(std::move(row));
  }
  text += Columns(rows);
  // The channel table is printed even with no channels in it, but this table and the next appear
  // only when they have rows.
  if (!stats.registrars.empty()) {
    // Assigning drops the channel rows, which are already in `text`; otherwise they would be
    // printed again and widen these columns.
    rows = {{"registrar", "requested", "destroyed"}};
    for (const RegistrarStats& registrar : stats.registrars) {
      rows.push_back(
          {registrar.registrar, Number(registrar.requested), Number(registrar.destroyed)});
    }
    text += "\n" + Columns(rows);
  }
  if (!stats.startup_steps.empty()) {
    // The first start-up's steps; "times" counts the start-ups the trace holds.
    rows = {{"startup step", "start us", "took us", "times"}};
    for (const StartupStepStats& step : stats.startup_steps) {
      rows.push_back(
          {step.step, Number(step.time_us), Number(step.duration_us), Number(step.count)});
    }
    text += "\n" + Columns(rows);
  }
  return text;
}

// Unlike the table, the object holds all three arrays even when they are empty, so a program
// reading it need not test for the keys.
std::string StatsJson(const TraceStats& stats) {
  std::string json = "{\"exchanges\":" + Number(stats.exchanges) +
                     ",\"percentile_relative_error\":" + Number(LatencySketch::kRelativeError) +
                     ",\"channels\":[";
  for (size_t i = 0; i < stats.channels.size(); ++i) {
    const ChannelStats& channel = stats.channels[i];
    // The position decides on the comma, so the first object of the array has none before it.
    OpenNamedObject(i, "channel", channel.channel, &json);
    json += ",\"messages\":" + Number(channel.messages) +
            ",\"bytes_sent\":" + Number(channel.bytes_sent) +
            ",\"bytes_answered\":" + Number(channel.bytes_answered) +
            ",\"total_answer_us\":" + Number(channel.total_answer_us) + ",\"answer_time_us\":";
    const LatencySketch& times = channel.answer_times;
    // Without an answer there is no minimum or percentile to give; null keeps that apart from
    // answers that took 0us.
    if (times.count() == 0) {
      json += "null";
    } else {
      // The percentiles stay plain numbers here, without the ~; their error bound stands once, at
      // the top of the object.
      json += "{\"min\":" + Number(times.min()) + ",\"p50\":" + Number(times.Percentile(50)) +
              ",\"p90\":" + Number(times.Percentile(90)) +
              ",\"p99\":" + Number(times.Percentile(99)) + ",\"max\":" + Number(times.max()) + "}";
    }
    json += ",\"unanswered\":" + Number(channel.unanswered) +
            ",\"empty_answers\":" + Number(channel.empty_answers) +
            ",\"error_envelopes\":" + Number(channel.error_envelopes) + "}";
  }
  json += "],\"registrars\":[";
  for (size_t i = 0; i < stats.registrars.size(); ++i) {
    const RegistrarStats& registrar = stats.registrars[i];
    OpenNamedObject(i, "registrar", registrar.registrar, &json);
    json += ",\"requested\":" + Number(registrar.requested) +
            ",\"destroyed\":" + Number(registrar.destroyed) + "}";
  }
  json += "],\"startup_steps\":[";
  for (size_t i = 0; i < stats.startup_steps.size(); ++i) {
    const StartupStepStats& step = stats.startup_steps[i];
    OpenNamedObject(i, "step", step.step, &json);
    // A step's start can be negative, such as -2210, when it ran before the trace opened.
    json += ",\"time_us\":" + Number(step.time_us) +
            ",\"duration_us\":" + Number(step.duration_us) + ",\"count\":" + Number(step.count) +
            "}";
  }
  return json + "]}";
}

}  // namespace trace_inspector
