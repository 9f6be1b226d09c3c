// JSON string literals that are also safe inside an HTML <script> element: besides '"', '\' and
// control characters, '<', '>' and '&' are written as \u escapes, so no "</script>" or "<!--"
// can appear. Bytes of 0x80 and above pass unchanged (UTF-8). Pure; any thread.
#ifndef TOOLS_TRACE_INSPECTOR_JSON_TEXT_H_
#define TOOLS_TRACE_INSPECTOR_JSON_TEXT_H_

#include <string>
#include <string_view>

namespace trace_inspector {

// Appends `text` to `out` as a quoted JSON string.
void AppendJsonString(std::string_view text, std::string* out);

}  // namespace trace_inspector

#endif  // TOOLS_TRACE_INSPECTOR_JSON_TEXT_H_
