/*
 * Decides whether a trace line is selected, by matching channel globs and testing the other
 * conditions in turn; a condition left unset passes. The filter is only read, so its methods can
 * be called in any order.
 */
#include "tools/trace_inspector/trace_filter.h"

namespace trace_inspector {

bool GlobMatches(std::string_view pattern, std::string_view text) {
  // Greedy matching with one backtrack point: the last "*" seen and where its run ended.
  size_t p = 0;
  size_t t = 0;
  size_t star = std::string_view::npos;
  size_t star_text = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_text = t;
    } else if (star != std::string_view::npos) {
      // Lets the last star take one more character and retries after it: for "*b" on "abb" the
      // first b uses up the pattern too soon, and the retry matches the final b.
      p = star + 1;
      t = ++star_text;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool TraceFilter::SelectsChannel(std::string_view channel) const {
  if (channels.empty()) return true;
  for (const std::string& pattern : channels) {
    if (GlobMatches(pattern, channel)) return true;
  }
  return false;
}

bool TraceFilter::SelectsExchange(int64_t time_us, std::string_view message_direction,
                                  bool answered, int64_t reply_time_us) const {
  if (!direction.empty() && message_direction != direction) return false;
  // An unanswered message fails even a minimum of 0.
  if (min_answer_us.has_value() && (!answered || reply_time_us < *min_answer_us)) return false;
  return InWindow(time_us);
}

bool TraceFilter::InWindow(int64_t time_us) const {
  return (!from_us.has_value() || time_us >= *from_us) && (!to_us.has_value() || time_us <= *to_us);
}

}  // namespace trace_inspector
