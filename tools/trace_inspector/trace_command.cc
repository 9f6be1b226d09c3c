/*
 * Turns a trace into a listing, statistics or an HTML page, and the outcome into an exit code.
 * RunTrace picks one of three functions, each of which opens the trace itself and ends through
 * Fail when it cannot. The statistics and page paths remember a malformed line for the exit code,
 * while the listing leaves reading to PrintTrace and returns its result.
 */
#include "tools/trace_inspector/trace_command.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <variant>

#include "codec_text/channel_trace_reader.h"
#include "tools/line_follower.h"
#include "tools/trace_inspector/tool_error.h"
#include "tools/trace_inspector/trace_html.h"
#include "tools/trace_inspector/trace_listing.h"
#include "tools/trace_inspector/trace_stats.h"
#include "tools/trace_inspector/trace_stats_report.h"

namespace trace_inspector {
namespace {

int ListTrace(const TraceOptions& options) {
  const std::string& path = options.trace_path;
  if (options.follow) {
    codec_text::LineFollower follower(path);
    if (!follower.ok()) return Fail("cannot read " + path);
    // PrintTrace pulls its lines through a callback, so a followed file and a plain one share the
    // same printing code. The callback borrows the reader, which lives until PrintTrace returns.
    return PrintTrace(
        path, [&follower](std::string* line) { return follower.Next(line); }, options.filter,
        std::cout);
  }
  std::ifstream file(path);
  if (!file) return Fail("cannot read " + path);
  return PrintTrace(
      path, [&file](std::string* line) { return !!std::getline(file, *line); }, options.filter,
      std::cout);
}

int PrintStats(const TraceOptions& options) {
  const std::string& path = options.trace_path;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                       &std::fclose);
  if (file == nullptr) return Fail("cannot read " + path);
  TraceStatsCollector collector(options.filter);
  bool malformed = false;
  const bool read = CollectTraceStats(file.get(), &collector,
                                      [&](uint64_t line_number, const std::string& error) {
                                        ReportMalformedLine(path, line_number, error);
                                        malformed = true;
                                      });
  const TraceStats stats = collector.Result();
  // Printed before `read` is tested, so a failed read still shows the statistics gathered up to
  // it.
  std::cout << (options.json ? StatsJson(stats) + "\n" : StatsTable(stats)) << std::flush;
  if (!read) return Fail("cannot read " + path);
  return malformed ? 1 : 0;
}

int WritePage(const TraceOptions& options) {
  const std::string& path = options.trace_path;
  std::ifstream file(path);
  if (!file) return Fail("cannot read " + path);
  TraceStatsCollector collector(options.filter);
  TracePage page;
  bool malformed = false;
  std::string line;
  std::string error;
  for (uint64_t line_number = 1; std::getline(file, line); ++line_number) {
    // Blank lines are skipped but still numbered, so the reported numbers match the file.
    if (line.empty()) continue;
    codec_text::TraceLine parsed;
    // The collector gets only lines that parse, and may refuse one itself; either way the line
    // stays off the page. It was given the filter when built, so lines reach it before the filter
    // is applied here.
    if (!codec_text::ParseTraceLine(line, &parsed, &error) ||
        !collector.Add(line, parsed, &error)) {
      ReportMalformedLine(path, line_number, error);
      malformed = true;
      continue;
    }
    if (const auto* registrar = std::get_if<codec_text::TracedRegistrar>(&parsed)) {
      if (options.filter.SelectsRegistrar(registrar->time_us)) page.AddRegistrar(*registrar);
      continue;
    }
    if (const auto* step = std::get_if<codec_text::TracedStartupStep>(&parsed)) {
      if (options.filter.SelectsStartupStep(step->time_us)) page.AddStartupStep(*step);
      continue;
    }
    // Registrar and start-up lines have been dealt with by now; std::get throws if the variant
    // holds anything but a message.
    const auto& message = std::get<codec_text::TracedMessage>(parsed);
    if (options.filter.SelectsMessage(message.time_us, message.direction, message.channel,
                                      message.reply.has_value(), message.reply_time_us)) {
      page.AddMessage(message);
    }
  }
  std::ofstream out(options.html_path, std::ios::binary);
  out << page.Html(path, StatsJson(collector.Result()));
  // Closing flushes the buffer, so the one test after it catches a failed open, write or flush.
  out.close();
  if (!out) return Fail("cannot write " + options.html_path);
  return malformed ? 1 : 0;
}

}  // namespace

int RunTrace(const TraceOptions& options) {
  switch (options.output) {
    case TraceOptions::Output::kStats:
      return PrintStats(options);
    case TraceOptions::Output::kHtml:
      return WritePage(options);
    case TraceOptions::Output::kListing:
      break;
  }
  return ListTrace(options);
}

}  // namespace trace_inspector
