// The decoded listing of a channel trace: one message a line, then its reply indented below it;
// registrar lines as they are. Malformed lines are reported on the standard error stream with
// their number and skipped. Not thread-safe; one caller.
#ifndef TOOLS_TRACE_INSPECTOR_TRACE_LISTING_H_
#define TOOLS_TRACE_INSPECTOR_TRACE_LISTING_H_

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "tools/trace_inspector/trace_filter.h"

namespace trace_inspector {

// Reports malformed line `line_number` (from 1) of the trace `path` on the standard error stream.
void ReportMalformedLine(const std::string& path, uint64_t line_number, const std::string& error);

// Prints each line `next_line` gives that `filter` selects, as soon as it is given; `next_line`
// returns false at the end of the trace. `path` names the trace in error lines. Returns the
// exit code: 1 when a line was malformed, else 0.
int PrintTrace(const std::string& path, const std::function<bool(std::string*)>& next_line,
               const TraceFilter& filter, std::ostream& out);

}  // namespace trace_inspector

#endif  // TOOLS_TRACE_INSPECTOR_TRACE_LISTING_H_
