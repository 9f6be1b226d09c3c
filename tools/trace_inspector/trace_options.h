// The command line of `codec_tool trace`: what to produce from the trace, and which lines.
// Pure; any thread.
#ifndef TOOLS_TRACE_INSPECTOR_TRACE_OPTIONS_H_
#define TOOLS_TRACE_INSPECTOR_TRACE_OPTIONS_H_

#include <string>
#include <vector>

#include "tools/trace_inspector/trace_filter.h"

namespace trace_inspector {

struct TraceOptions {
  enum class Output { kListing, kStats, kHtml };
  Output output = Output::kListing;
  bool follow = false;     // The listing, line by line as the trace is written.
  bool json = false;       // The statistics as JSON.
  std::string html_path;   // The page to write.
  std::string trace_path;  // The trace to read.
  TraceFilter filter;
};

// The options of `args` (the words after "trace"). On a bad command line returns false and sets
// `error` to what is wrong.
bool ParseTraceOptions(const std::vector<std::string>& args, TraceOptions* options,
                       std::string* error);

}  // namespace trace_inspector

#endif  // TOOLS_TRACE_INSPECTOR_TRACE_OPTIONS_H_
