// The codec tool's error lines: "codec_tool: <message>" on the standard error stream.
#ifndef TOOLS_TRACE_INSPECTOR_TOOL_ERROR_H_
#define TOOLS_TRACE_INSPECTOR_TOOL_ERROR_H_

#include <string>

namespace trace_inspector {

// Writes the error line; returns 1, the exit code of a run that failed.
int Fail(const std::string& message);

}  // namespace trace_inspector

#endif  // TOOLS_TRACE_INSPECTOR_TOOL_ERROR_H_
