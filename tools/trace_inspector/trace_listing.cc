/*
 * Turns trace lines into readable text, one at a time, without holding the trace in memory. Each
 * line is parsed in full, sorted by the kind of record it holds, put to the matching question of
 * the filter and then written to `out`. A line that does not parse is reported and passed over,
 * and its only later effect is on the exit code.
 */
#include "tools/trace_inspector/trace_listing.h"

#include <iostream>
#include <string>
#include <variant>

#include "codec_text/channel_trace_reader.h"
#include "codec_text/message_text.h"
#include "tools/trace_inspector/tool_error.h"

namespace trace_inspector {

void ReportMalformedLine(const std::string& path, uint64_t line_number, const std::string& error) {
  Fail(path + ":" + std::to_string(line_number) + ": " + error);
}

int PrintTrace(const std::string& path, const std::function<bool(std::string*)>& next_line,
               const TraceFilter& filter, std::ostream& out) {
  std::string line;
  uint64_t line_number = 0;
  int malformed = 0;
  while (next_line(&line)) {
    // Blank lines are counted too, so that a reported number is the line's place in the trace.
    ++line_number;
    if (line.empty()) continue;
    codec_text::TraceLine parsed;
    std::string error;
    // This comes before any filtering: a line that cannot be read is reported whatever the filter
    // selects.
    if (!codec_text::ParseTraceLine(line, &parsed, &error)) {
      ReportMalformedLine(path, line_number, error);
      ++malformed;
      continue;
    }
    if (const auto* registrar = std::get_if<codec_text::TracedRegistrar>(&parsed)) {
      if (!filter.SelectsRegistrar(registrar->time_us)) continue;
      // std::endl flushes, so that someone following a growing trace sees each record at once.
      out << "+" << registrar->time_us << "us registrar " << registrar->registrar << " "
          << registrar->event << std::endl;
      continue;
    }
    if (const auto* step = std::get_if<codec_text::TracedStartupStep>(&parsed)) {
      if (!filter.SelectsStartupStep(step->time_us)) continue;
      // Before the trace opened (the host's window step), the time is negative.
      out << (step->time_us < 0 ? "" : "+") << step->time_us << "us startup " << step->step
          << " took " << step->duration_us << "us" << std::endl;
      continue;
    }
    // Both other kinds have left the loop body by now; std::get would throw on them.
    const auto& traced = std::get<codec_text::TracedMessage>(parsed);
    // The filter gets the answered flag beside the time, because reply_time_us means something
    // only when there is a reply.
    if (!filter.SelectsMessage(traced.time_us, traced.direction, traced.channel,
                               traced.reply.has_value(), traced.reply_time_us)) {
      continue;
    }
    // No flush here: the reply line below is written in either case, and its std::endl sends both
    // lines out together.
    out << "+" << traced.time_us << "us " << traced.direction << " " << traced.channel << " ("
        << traced.message.size()
        << " bytes): " << codec_text::MessageText(traced.message.data(), traced.message.size())
        << "\n";
    if (traced.reply.has_value()) {
      out << "  reply after " << traced.reply_time_us << "us (" << traced.reply->size()
          << " bytes): " << codec_text::MessageText(traced.reply->data(), traced.reply->size())
          << std::endl;
    } else {
      out << "  no reply" << std::endl;
    }
  }
  return malformed == 0 ? 0 : 1;
}

}  // namespace trace_inspector
