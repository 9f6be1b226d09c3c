// The statistics of a channel trace as text: a table that lines up in a terminal, or JSON for
// scripts. Pure functions; any thread.
#ifndef TOOLS_TRACE_INSPECTOR_TRACE_STATS_REPORT_H_
#define TOOLS_TRACE_INSPECTOR_TRACE_STATS_REPORT_H_

#include <string>

#include "tools/trace_inspector/trace_stats.h"

namespace trace_inspector {

// Channels by total answer time, then registrars; answer time percentiles marked approximate.
std::string StatsTable(const TraceStats& stats);

// {"exchanges": N, "percentile_relative_error": E, "channels": [...], "registrars": [...]};
// a channel's "answer_time_us" is null when none of its messages was answered.
std::string StatsJson(const TraceStats& stats);

}  // namespace trace_inspector

#endif  // TOOLS_TRACE_INSPECTOR_TRACE_STATS_REPORT_H_
