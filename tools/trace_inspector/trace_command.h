// `codec_tool trace`: the decoded listing (also followed live), the statistics or the timeline
// page of a channel trace, over the lines the filter selects. Malformed lines are reported on the
// standard error stream with their number and skipped.
#ifndef TOOLS_TRACE_INSPECTOR_TRACE_COMMAND_H_
#define TOOLS_TRACE_INSPECTOR_TRACE_COMMAND_H_

#include "tools/trace_inspector/trace_options.h"

namespace trace_inspector {

// Returns the exit code: 0, or 1 when the trace (or the page) could not be read (written) or a
// line was malformed; what was read is shown all the same.
int RunTrace(const TraceOptions& options);

}  // namespace trace_inspector

#endif  // TOOLS_TRACE_INSPECTOR_TRACE_COMMAND_H_
