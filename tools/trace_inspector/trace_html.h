// TracePage: one self-contained HTML page of a channel trace
// (tools/trace_inspector/trace_page.html): a timeline of every exchange per channel (error replies
// and unanswered messages in colours of their own), each message and answer decoded on hover or
// click, the start-up steps, the statistics table and the registrar events. The data is embedded as
// JSON that cannot end the page's script element. Not thread-safe; one owner.
#ifndef TOOLS_TRACE_INSPECTOR_TRACE_HTML_H_
#define TOOLS_TRACE_INSPECTOR_TRACE_HTML_H_

#include <cstdint>
#include <map>
#include <string>

#include "codec_text/channel_trace_reader.h"

namespace trace_inspector {

class TracePage {
 public:
  void AddMessage(const codec_text::TracedMessage& message);
  void AddRegistrar(const codec_text::TracedRegistrar& registrar);
  void AddStartupStep(const codec_text::TracedStartupStep& step);

  // The page titled after `source`, with `stats_json` (trace_stats_report.h) as its table.
  std::string Html(const std::string& source, const std::string& stats_json) const;

 private:
  std::map<std::string, size_t> channel_index_;
  std::string channels_json_;
  std::string exchanges_json_;
  std::string registrars_json_;
  std::string startup_steps_json_;
};

// The page template, with "/*TRACE_DATA*/null" where the data goes.
extern const char kTracePageTemplate[];

}  // namespace trace_inspector

#endif  // TOOLS_TRACE_INSPECTOR_TRACE_HTML_H_
