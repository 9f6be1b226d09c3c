/*
 * Checks the trace statistics by writing trace lines to a temporary file, running the collector
 * over it and comparing the result with figures worked out separately. The flood test renders each
 * generated exchange as a line and also tallies it directly, so both sides start from the same
 * data. The smaller tests use hand-written lines to pin down line numbering, escapes and the exact
 * text of the table and the JSON. LineOf and the tallies must agree on the size of each kind of
 * answer.
 */
#include "tools/trace_inspector/trace_stats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "codec_text/channel_trace_reader.h"
#include "tools/trace_inspector/trace_stats_report.h"

namespace trace_inspector {
namespace {

// One exchange of a generated trace, with the figures the statistics must give.
struct Exchange {
  int64_t time_us;
  bool to_app;
  std::string channel;
  size_t size;
  enum class Answer { kNone, kEmpty, kError, kValue } answer;
  // Ignored by LineOf for kNone, which writes null instead.
  int64_t reply_time_us;
  size_t reply_size;  // Of a value answer.
};

// Gives exactly 2 * bytes digits, beginning with `start` and padded with "ab": Hex(3, "0c01") is
// "0c01ab". A `start` longer than that is cut, so Hex(1, "0c01") is just "0c".
std::string Hex(size_t bytes, const char* start = "") {
  std::string hex = start;
  while (hex.size() < 2 * bytes) hex += "ab";
  return hex.substr(0, 2 * bytes);
}

// The line the engine writes for `e` (engine/channel_trace.cc).
std::string LineOf(const Exchange& e) {
  // The channel goes in as it stands, so a name that needs JSON escapes must be passed already
  // escaped.
  std::string line = "{\"time_us\":" + std::to_string(e.time_us) + ",\"direction\":\"" +
                     (e.to_app ? "to_app" : "to_platform") + "\",\"channel\":\"" + e.channel +
                     "\",\"size\":" + std::to_string(e.size) + ",\"hex\":\"" + Hex(e.size) + "\",";
  std::string reply_hex;
  switch (e.answer) {
    case Exchange::Answer::kNone:
      return line + "\"reply_size\":null,\"reply_time_us\":null,\"reply_hex\":null}";
    case Exchange::Answer::kEmpty:
      // The hex stays empty, which gives a reply_size of 0 with a real reply time. That is what
      // tells an empty answer from none, where all three reply fields are null.
      break;
    case Exchange::Answer::kError:
      // These 18 digits make 9 bytes, the size the flood test adds for an error answer; change
      // both together.
      reply_hex =
          "0c03070163070161"
          "00";  // ["c", "a", null]
      break;
    case Exchange::Answer::kValue:
      reply_hex = Hex(e.reply_size, "0c01");
      break;
  }
  return line + "\"reply_size\":" + std::to_string(reply_hex.size() / 2) +
         ",\"reply_time_us\":" + std::to_string(e.reply_time_us) + ",\"reply_hex\":\"" + reply_hex +
         "\"}";
}

// A flood: many exchanges on a few channels, times and sizes random but known.
std::vector<Exchange> Flood(size_t count) {
  // The fixed seed makes the engine give the same numbers on every run, so a failure can be
  // repeated.
  std::mt19937_64 random(11);
  const std::vector<std::string> channels = {
      "dev.flutter.pigeon.FirebaseCoreHostApi.initializeCore", "tavrolin.plugins/PrintingPlugin",
      "flood/a", "flood/b"};
  // The median is e^6, about 403 us, with a long tail upwards, so the percentiles lie far apart
  // and a minimum of 300 us drops a good part of the answers.
  std::lognormal_distribution<double> answer_time(6.0, 1.5);
  std::vector<Exchange> exchanges;
  int64_t time = 0;
  for (size_t i = 0; i < count; ++i) {
    // Steps of 0 to 49 us keep the times in order while letting neighbours share one.
    time += static_cast<int64_t>(random() % 50);
    // Relies on Answer having four values numbered from 0; a new one needs a new divisor.
    const auto kind = static_cast<Exchange::Answer>(random() % 4);
    // Braces evaluate their items from left to right, so the order of the draws is fixed. Value
    // answers get at least 4 bytes, which leaves the two-byte start that LineOf gives them whole.
    exchanges.push_back({time, random() % 3 == 0, channels[random() % channels.size()],
                         static_cast<size_t>(random() % 300), kind,
                         static_cast<int64_t>(answer_time(random)),
                         static_cast<size_t>(4 + random() % 200)});
  }
  return exchanges;
}

// The statistics of `exchanges` computed from them directly, without the collector.
struct Expected {
  uint64_t messages = 0, bytes_sent = 0, bytes_answered = 0, unanswered = 0, empty = 0, errors = 0;
  int64_t total = 0;
  std::vector<int64_t> times;
};

// The smallest value with at least `percent` per cent of the values at or below it; `sorted` must
// be ascending and not empty. The + 99 rounds the rank up: for 5 values, p50 gives (250 + 99) /
// 100 = 3, so index 2.
int64_t NearestRank(std::vector<int64_t> sorted, int percent) {
  return sorted[std::max<size_t>(1, (percent * sorted.size() + 99) / 100) - 1];
}

// Runs `trace` through a collector with `filter`; the numbers of malformed lines are appended to
// `malformed`, which is not cleared first.
TraceStats Collect(const std::string& trace, const TraceFilter& filter,
                   std::vector<uint64_t>* malformed) {
  std::FILE* file = std::tmpfile();
  std::fwrite(trace.data(), 1, trace.size(), file);
  // Besides going back to the start, this is the repositioning that C requires between writing a
  // stream and reading it.
  std::rewind(file);
  TraceStatsCollector collector(filter);
  EXPECT_TRUE(CollectTraceStats(file, &collector, [&](uint64_t number, const std::string&) {
    malformed->push_back(number);
  }));
  std::fclose(file);
  return collector.Result();
}

TEST(TraceStatsTest, AFloodGivesTheFiguresComputedFromItsExchanges) {
  const std::vector<Exchange> exchanges = Flood(20000);
  struct Case {
    const char* name;
    TraceFilter filter;
  };
  TraceFilter filtered;
  filtered.channels = {"flood/*", "tavrolin.plugins/PrintingPlugin"};
  filtered.direction = "to_platform";
  filtered.min_answer_us = 300;
  // This window also shuts out the two registrar lines, at 1 and 2000000 us.
  filtered.from_us = 100000;
  filtered.to_us = 900000;
  for (const Case& c : {Case{"everything", TraceFilter()}, Case{"filtered", filtered}}) {
    SCOPED_TRACE(c.name);
    std::string trace =
        "{\"time_us\":1,\"registrar\":\"PrintingPlugin\",\"event\":\"requested\"}\n";
    std::map<std::string, Expected> expected;
    for (const Exchange& e : exchanges) {
      trace += LineOf(e) + "\n";
      const bool answered = e.answer != Exchange::Answer::kNone;
      // The filter itself picks the expected exchanges, so the test shows that the collector hands
      // it the same values after reading them back from the text.
      if (!c.filter.SelectsMessage(e.time_us, e.to_app ? "to_app" : "to_platform", e.channel,
                                   answered, e.reply_time_us)) {
        continue;
      }
      // The entry is made only once a message has passed the filter, so the size check below also
      // fails if the collector lists a channel with nothing selected.
      Expected& channel = expected[e.channel];
      ++channel.messages;
      channel.bytes_sent += e.size;
      if (!answered) {
        ++channel.unanswered;
        continue;
      }
      // Empty and error answers have an answer time too; only unanswered messages stay out of the
      // total and the percentiles.
      channel.total += e.reply_time_us;
      channel.times.push_back(e.reply_time_us);
      channel.bytes_answered += e.answer == Exchange::Answer::kValue   ? e.reply_size
                                : e.answer == Exchange::Answer::kError ? 9
                                                                       : 0;
      channel.empty += e.answer == Exchange::Answer::kEmpty;
      channel.errors += e.answer == Exchange::Answer::kError;
    }
    // Without a newline at the end, so the last line must count even when the file just stops.
    trace += "{\"time_us\":2000000,\"registrar\":\"PrintingPlugin\",\"event\":\"destroyed\"}";

    std::vector<uint64_t> malformed;
    const TraceStats stats = Collect(trace, c.filter, &malformed);
    EXPECT_TRUE(malformed.empty());
    ASSERT_EQ(stats.channels.size(), expected.size());
    for (size_t i = 0; i < stats.channels.size(); ++i) {
      const ChannelStats& got = stats.channels[i];
      SCOPED_TRACE(got.channel);
      if (i > 0) {
        EXPECT_GE(stats.channels[i - 1].total_answer_us, got.total_answer_us);
      }
      Expected& want = expected.at(got.channel);
      EXPECT_EQ(got.messages, want.messages);
      EXPECT_EQ(got.bytes_sent, want.bytes_sent);
      EXPECT_EQ(got.bytes_answered, want.bytes_answered);
      EXPECT_EQ(got.total_answer_us, want.total);
      EXPECT_EQ(got.unanswered, want.unanswered);
      EXPECT_EQ(got.empty_answers, want.empty);
      EXPECT_EQ(got.error_envelopes, want.errors);
      // front(), back() and NearestRank need sorted, non-empty times; the flood is large enough to
      // give each channel many answers.
      std::sort(want.times.begin(), want.times.end());
      // Minimum and maximum must be exact; only the percentiles may be off.
      EXPECT_EQ(got.answer_times.min(), want.times.front());
      EXPECT_EQ(got.answer_times.max(), want.times.back());
      for (int percent : {50, 90, 99}) {
        const int64_t exact = NearestRank(want.times, percent);
        // The margin scales with the value: at the 0.0078125 the JSON test expects, 400 us may be
        // off by 3.125 us.
        EXPECT_LE(std::abs(got.answer_times.Percentile(percent) - exact),
                  exact * LatencySketch::kRelativeError)
            << "p" << percent;
      }
    }
    if (c.filter.from_us.has_value()) {
      EXPECT_TRUE(stats.registrars.empty());  // Both registrar lines are outside the window.
    } else {
      ASSERT_EQ(stats.registrars.size(), 1u);
      EXPECT_EQ(stats.registrars[0].requested, 1u);
      EXPECT_EQ(stats.registrars[0].destroyed, 1u);
    }
  }
}

TEST(TraceStatsTest, MalformedLinesAreReportedByNumberAndTheRestCounted) {
  const std::string good = LineOf({5, false, "a\\\"b", 2, Exchange::Answer::kEmpty, 40, 0});
  std::vector<uint64_t> malformed;
  const TraceStats stats =
      Collect(good + "\nnot json\n\n" + good + "\n{\"time_us\":1,\"direction\":\"to_app\"," +
                  "\"channel\":\"c\",\"hex\":\"zz\"}\n" + good,
              TraceFilter(), &malformed);
  EXPECT_EQ(malformed, (std::vector<uint64_t>{2, 5}));  // Line 5's hex is no hex.
  ASSERT_EQ(stats.channels.size(), 1u);
  EXPECT_EQ(stats.channels[0].channel, "a\"b");  // Escapes resolved.
  EXPECT_EQ(stats.channels[0].messages, 3u);
  EXPECT_EQ(stats.exchanges, 3u);
}

TEST(TraceStatsTest, RegistrarAndStepNamesHaveTheirEscapesResolvedAndBadEscapesAreMalformed) {
  // Raw strings, so the backslashes reach the parser as written. The bad escape sits in a "note"
  // that no statistic uses, yet it must reject the whole line.
  const std::vector<std::string> lines = {
      R"({"time_us":1,"registrar":"P","event":"requested"})",
      R"({"time_us":2,"registrar":"P","event":"destroyed"})",
      R"({"time_us":3,"registrar":"Q\"x","event":"requ\u0065sted"})",
      R"({"time_us":4,"registrar":"P","event":"destroyed","note":"\q"})",
      R"({"time_us":5,"startup_step":"fir\u0073t_frame","duration_us":9})",
      R"({"time_us":6,"startup_step":"first_frame","duration_us":1,"note":"\q"})",
  };
  std::string trace;
  for (const std::string& line : lines) trace += line + "\n";
  std::vector<uint64_t> malformed;
  const TraceStats stats = Collect(trace, TraceFilter(), &malformed);
  // Had these lines counted, P would show two destroyed events and first_frame a second run.
  EXPECT_EQ(malformed, (std::vector<uint64_t>{4, 6}));
  ASSERT_EQ(stats.startup_steps.size(), 1u);
  EXPECT_EQ(stats.startup_steps[0].step, "first_frame");
  EXPECT_EQ(stats.startup_steps[0].duration_us, 9);
  ASSERT_EQ(stats.registrars.size(), 2u);
  EXPECT_EQ(stats.registrars[0].registrar, "P");
  EXPECT_EQ(stats.registrars[0].requested, 1u);
  EXPECT_EQ(stats.registrars[0].destroyed, 1u);
  EXPECT_EQ(stats.registrars[1].registrar, "Q\"x");
  EXPECT_EQ(stats.registrars[1].requested, 1u);

  // Lines already read in full count the same.
  TraceStatsCollector collector{TraceFilter()};
  std::string error;
  for (const std::string& line : lines) {
    codec_text::TraceLine parsed;
    // Add takes the raw line along with its parsed form; lines the parser refuses are skipped
    // here, as the collector left them out above.
    if (codec_text::ParseTraceLine(line, &parsed, &error)) {
      EXPECT_TRUE(collector.Add(line, parsed, &error)) << line;
    }
  }
  EXPECT_EQ(StatsJson(collector.Result()), StatsJson(stats));
}

TEST(TraceStatsTest, TheTableLinesUpAndTheJsonHoldsTheFigures) {
  // Covers an answered and an unanswered channel, a name with HTML characters, and a startup step
  // that occurs twice.
  const std::string trace =
      LineOf({5, false, "long.channel.name", 2, Exchange::Answer::kValue, 40, 3}) + "\n" +
      LineOf({9, true, "s</script>", 1, Exchange::Answer::kNone, 0, 0}) + "\n" +
      "{\"time_us\":1,\"registrar\":\"P\",\"event\":\"requested\"}\n"
      "{\"time_us\":3,\"startup_step\":\"plugin_registration\",\"duration_us\":120}\n"
      "{\"time_us\":-2210,\"startup_step\":\"window\",\"duration_us\":2050}\n"
      "{\"time_us\":-9000,\"startup_step\":\"window\",\"duration_us\":8000}\n";
  std::vector<uint64_t> malformed;
  const TraceStats stats = Collect(trace, TraceFilter(), &malformed);
  EXPECT_TRUE(malformed.empty());
  // Compared to the space: names align left and figures right, "~" marks approximate percentiles
  // and "-" stands where no answer time exists. The window step comes first although the trace has
  // plugin_registration before it.
  EXPECT_EQ(StatsTable(stats),
            "2 exchanges on 2 channels; answer times in microseconds, p50/p90/p99 within 0.8% "
            "(log-bucketed)\n"
            "channel            messages  sent B  answered B  total us  min  p50  p90  p99  max  "
            "unanswered  empty  errors\n"
            "long.channel.name         1       2           3        40   40  ~40  ~40  ~40   40  "
            "         0      0       0\n"
            "s</script>                1       1           0         0    -    -    -    -    -  "
            "         1      0       0\n"
            "\n"
            "registrar  requested  destroyed\n"
            "P                  1          0\n"
            "\n"
            "startup step         start us  took us  times\n"
            "window                  -2210     2050      2\n"
            "plugin_registration         3      120      1\n");
  EXPECT_EQ(StatsJson(stats),
            "{\"exchanges\":2,\"percentile_relative_error\":0.0078125,\"channels\":["
            "{\"channel\":\"long.channel.name\",\"messages\":1,\"bytes_sent\":2,"
            "\"bytes_answered\":3,\"total_answer_us\":40,\"answer_time_us\":{\"min\":40,"
            "\"p50\":40,\"p90\":40,\"p99\":40,\"max\":40},\"unanswered\":0,\"empty_answers\":0,"
            "\"error_envelopes\":0},"
            "{\"channel\":\"s\\u003c/script\\u003e\",\"messages\":1,\"bytes_sent\":1,"
            "\"bytes_answered\":0,\"total_answer_us\":0,\"answer_time_us\":null,"
            "\"unanswered\":1,\"empty_answers\":0,\"error_envelopes\":0}],"
            "\"registrars\":[{\"registrar\":\"P\",\"requested\":1,\"destroyed\":0}],"
            "\"startup_steps\":[{\"step\":\"window\",\"time_us\":-2210,\"duration_us\":2050,"
            "\"count\":2},{\"step\":\"plugin_registration\",\"time_us\":3,\"duration_us\":120,"
            "\"count\":1}]}");
}

}  // namespace
}  // namespace trace_inspector
