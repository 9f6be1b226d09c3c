// A fast reading of one channel trace line (keys in engine/channel_trace.h) for statistics and
// filters: one pass over the line, no allocation, no decoding of the payloads. Strings are
// returned as they stand between their quotes (escapes unresolved); keys it does not know are
// skipped, as by codec_text/channel_trace_reader.h. Hex digits are not checked, only that a
// payload has an even number of them. Pure functions; any thread.
#ifndef TOOLS_TRACE_INSPECTOR_TRACE_LINE_SCAN_H_
#define TOOLS_TRACE_INSPECTOR_TRACE_LINE_SCAN_H_

#include <cstdint>
#include <string_view>

namespace trace_inspector {

struct ScannedLine {
  bool is_registrar = false;
  bool is_startup_step = false;
  bool answered = false;  // A message line whose reply_hex was not null.
  int64_t time_us = 0;
  // A message line.
  std::string_view direction;
  std::string_view channel;  // Raw: escapes unresolved.
  std::string_view hex;
  std::string_view reply_hex;  // Empty for an empty answer.
  int64_t reply_time_us = 0;
  // A registrar line: the registrar's name; a start-up step line: the step's. Raw.
  std::string_view name;
  std::string_view event;   // A registrar line.
  int64_t duration_us = 0;  // A start-up step line.
};

// Reads `line`. On failure returns false and sets `error` to a static text saying what is wrong.
bool ScanTraceLine(std::string_view line, ScannedLine* scanned, const char** error);

}  // namespace trace_inspector

#endif  // TOOLS_TRACE_INSPECTOR_TRACE_LINE_SCAN_H_
