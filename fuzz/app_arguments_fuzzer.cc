// ParseAppArguments on any command line, split into arguments at NUL bytes: it accepts the line,
// as a run with at least one message to send or as a request for the help or the versions, or
// rejects it with a message, and never crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app_arguments.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> arguments;
  if (size > 0) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (true) {
      const size_t end = line.find('\0', start);
      arguments.push_back(line.substr(start, end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  sample_app::AppArguments parsed;
  std::string error;
  if (!sample_app::ParseAppArguments(arguments, &parsed, &error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  // --help and --version send nothing. A run sends the start-up sequence without --send or
  // --send-hex, and what they give with them.
  if (parsed.request == sample_app::AppArguments::Request::kRun && parsed.messages.empty()) {
    std::abort();
  }
  return 0;
}
