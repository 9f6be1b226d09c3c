/*
 * Flushes one prefixed error line and gives callers their failing exit code.
 */
#include "tools/trace_inspector/tool_error.h"

#include <iostream>

namespace trace_inspector {

int Fail(const std::string& message) {
  std::cerr << "codec_tool: " << message << std::endl;
  return 1;
}

}  // namespace trace_inspector
