// Reads any text as channel trace lines, as `codec_tool trace` does: each line parses or fails
// with a message, never crashes, and the messages and replies of the lines that parse print
// through the plugin's text form whatever their bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <variant>

#include "codec_text/channel_trace_reader.h"
#include "codec_text/message_text.h"

namespace {

void CheckLine(const std::string& line) {
  codec_text::TraceLine parsed;
  std::string error;
  if (!codec_text::ParseTraceLine(line, &parsed, &error)) {
    if (error.empty()) std::abort();
    return;
  }
  const auto* traced = std::get_if<codec_text::TracedMessage>(&parsed);
  if (traced == nullptr) return;
  // Only an empty message prints as "empty"; the text is never empty.
  const std::string text = codec_text::MessageText(traced->message.data(), traced->message.size());
  if (text.empty() || (text == "empty") != traced->message.empty()) std::abort();
  if (traced->reply) codec_text::MessageText(traced->reply->data(), traced->reply->size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The codec's error lines for malformed messages are expected here; discarding them keeps the
  // fuzzer fast.
  static const bool quiet = [] {
    std::cerr.rdbuf(nullptr);
    return true;
  }();
  (void)quiet;
  std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
  std::string line;
  while (std::getline(lines, line)) CheckLine(line);
  return 0;
}
