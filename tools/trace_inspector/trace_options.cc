/*
 * Reads the command line in one pass from left to right, storing each option as it is met.
 * Conflicts over the output are caught during the pass. Rules that tie options together wait until
 * its end, so that options may come in any order. On failure `options` may be partly filled.
 */
#include "tools/trace_inspector/trace_options.h"

#include <charconv>
#include <system_error>

namespace trace_inspector {
namespace {

// The whole text must be one number: "1x" fails because from_chars stops before the x, and empty
// text or a value too big for int64_t fails through `ec`. `out` is written only on success.
bool ReadMicros(const std::string& text, std::optional<int64_t>* out) {
  int64_t value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || value < 0) {
    return false;
  }
  *out = value;
  return true;
}

}  // namespace

bool ParseTraceOptions(const std::vector<std::string>& args, TraceOptions* options,
                       std::string* error) {
  using Output = TraceOptions::Output;
  TraceFilter& filter = options->filter;
  // Statistics or a page, not both.
  auto set_output = [options, error](Output output) {
    // kListing is the default and so stands for "nothing chosen yet"; giving the same option twice
    // is no conflict.
    if (options->output != Output::kListing && options->output != output) {
      *error = "--stats and --html do not go together";
      return false;
    }
    options->output = output;
    return true;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool takes_value = arg == "--html" || arg == "--channel" || arg == "--direction" ||
                             arg == "--min-time" || arg == "--from" || arg == "--to";
    if (takes_value && i + 1 == args.size()) {
      *error = arg + " needs a value";
      return false;
    }
    // Stepping `i` here keeps the value from being read as an argument of its own. Whatever
    // follows is taken, even a word that begins with a dash.
    const std::string value = takes_value ? args[++i] : std::string();
    if (arg == "--follow") {
      options->follow = true;
    } else if (arg == "--stats") {
      if (!set_output(Output::kStats)) return false;
    } else if (arg == "--json") {
      options->json = true;
    } else if (arg == "--html") {
      if (!set_output(Output::kHtml)) return false;
      options->html_path = value;
    } else if (arg == "--channel") {
      // Patterns add up over repeated options, while for the other options with a value the last
      // one counts.
      filter.channels.push_back(value);
    } else if (arg == "--direction") {
      if (value != "to_platform" && value != "to_app") {
        *error = "--direction is to_platform or to_app";
        return false;
      }
      filter.direction = value;
    } else if (arg == "--min-time" || arg == "--from" || arg == "--to") {
      // A reference to the chosen optional, so one check and one error text serve all three
      // options.
      auto& field = arg == "--min-time" ? filter.min_answer_us
                    : arg == "--from"   ? filter.from_us
                                        : filter.to_us;
      if (!ReadMicros(value, &field)) {
        *error = arg + " needs a number of microseconds";
        return false;
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      *error = "unknown option " + arg;
      return false;
    } else if (options->trace_path.empty()) {
      // A lone "-" also ends up here as a path, since an option needs at least one character after
      // the dash.
      options->trace_path = arg;
    } else {
      *error = "more than one trace file";
      return false;
    }
  }
  // From here on the checks need the complete command line: "--json --stats t" is valid although
  // --json comes first.
  if (options->trace_path.empty()) {
    *error = "no trace file";
    return false;
  }
  if (options->follow && options->output != Output::kListing) {
    *error = "--follow lists; it does not go with --stats or --html";
    return false;
  }
  if (options->json && options->output != Output::kStats) {
    *error = "--json goes with --stats";
    return false;
  }
  return true;
}

}  // namespace trace_inspector
