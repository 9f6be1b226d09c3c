// TraceFilter: which lines of a channel trace the codec tool's trace command shows and counts.
// Every condition given must hold; none given selects everything. Registrar and start-up step
// lines are selected by the time window alone. Pure; any thread.
#ifndef TOOLS_TRACE_INSPECTOR_TRACE_FILTER_H_
#define TOOLS_TRACE_INSPECTOR_TRACE_FILTER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trace_inspector {

// Whether `text` matches the glob `pattern`: "*" matches any run of characters, "?" any one;
// everything else matches itself, so a pattern without them is an exact name.
bool GlobMatches(std::string_view pattern, std::string_view text);

struct TraceFilter {
  std::vector<std::string> channels;     // Patterns; a channel matching any is selected.
  std::string direction;                 // "to_platform" or "to_app"; empty for both.
  std::optional<int64_t> min_answer_us;  // Answered in at least this time (so answered at all).
  std::optional<int64_t> from_us;        // Sent at or after.
  std::optional<int64_t> to_us;          // Sent at or before.

  bool SelectsChannel(std::string_view channel) const;
  // The conditions on a message other than its channel.
  bool SelectsExchange(int64_t time_us, std::string_view direction, bool answered,
                       int64_t reply_time_us) const;
  bool SelectsMessage(int64_t time_us, std::string_view direction, std::string_view channel,
                      bool answered, int64_t reply_time_us) const {
    return SelectsChannel(channel) && SelectsExchange(time_us, direction, answered, reply_time_us);
  }
  bool SelectsRegistrar(int64_t time_us) const { return InWindow(time_us); }
  bool SelectsStartupStep(int64_t time_us) const { return InWindow(time_us); }

 private:
  bool InWindow(int64_t time_us) const;
};

}  // namespace trace_inspector

#endif  // TOOLS_TRACE_INSPECTOR_TRACE_FILTER_H_
