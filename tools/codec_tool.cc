// codec_tool: decodes a channel message given as hex into the readable text form of
// codec_text/codec_text.h, encodes that text form back to hex, and prints a channel trace with
// every message decoded, also live while it is written, its statistics, or a timeline page
// (tools/trace_inspector/trace_command.h). The Firebase core plugin's records read and print by
// name. See the README.
#include <cctype>
#include <cstdint>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "codec_text/hex_digits.h"
#include "codec_text/message_text.h"
#include "tools/trace_inspector/tool_error.h"
#include "tools/trace_inspector/trace_command.h"
#include "tools/trace_inspector/trace_options.h"

namespace {

using trace_inspector::Fail;

// Goes to standard output for --help, with exit code 0, and to standard error for a bad command
// line, with exit code 2.
constexpr char kUsage[] =
    "usage: codec_tool --help            print this text\n"
    "       codec_tool decode [HEX...]   print the value of a message given as hex\n"
    "       codec_tool encode [TEXT...]  print the message of a value in the text form, as hex\n"
    "       codec_tool trace [OPTIONS] FILE  print a channel trace (TAVROLIN_TRACE_CHANNELS) "
    "decoded\n"
    "With no HEX or TEXT, the input is read from standard input.\n"
    "\n"
    "trace options:\n"
    "  --follow         the same, each line as it is written: a FIFO until its writer ends,\n"
    "                   another file until interrupted\n"
    "  --stats          per channel, by total answer time: messages, bytes sent and answered,\n"
    "                   answer time min, p50, p90, p99, max in microseconds (percentiles from\n"
    "                   a log-bucketed histogram, within 0.8%), unanswered messages, empty\n"
    "                   answers (no handler), error envelopes; then the registrars requested\n"
    "                   and destroyed; then the start-up steps, with their start and duration\n"
    "  --json           with --stats: the statistics as one JSON object\n"
    "  --html PAGE      write a self-contained page: a timeline of every exchange per channel\n"
    "                   (hover or click a bar for the decoded message and answer), the\n"
    "                   start-up steps, the statistics and the registrar events\n"
    "filters (they combine; registrar and start-up step lines follow the time window alone):\n"
    "  --channel NAME   only this channel; a glob with * and ? matches several; repeatable\n"
    "  --direction D    only to_platform or to_app messages\n"
    "  --min-time US    only messages answered after at least US microseconds\n"
    "  --from US        only lines sent at or after US microseconds from the trace's start\n"
    "  --to US          only lines sent at or before US microseconds\n"
    "Malformed lines are reported on standard error with their line number and skipped; the\n"
    "exit code is then 1. A bad command line exits with 2.\n";

// Whitespace is dropped before the digits are paired, so "0c 03 07" and "0c0307" give the same
// three bytes. What Fail returns becomes the exit code of the process, through main.
int Decode(const std::string& input) {
  std::string digits;
  for (char c : input) {
    // The cast matters: std::isspace and std::isxdigit are undefined for negative values, which a
    // byte of 0x80 or above has where char is signed.
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) {
      return Fail(std::string("not a hex digit: '") + c + "'");
    }
    digits.push_back(c);
  }
  std::vector<uint8_t> bytes;
  // Each character is known to be a hex digit by now, so the message can put a failure down to the
  // count: "0c0" leaves a digit without its pair.
  if (!codec_text::BytesFromHex(digits, &bytes)) return Fail("odd number of hex digits");
  std::cout << codec_text::MessageText(bytes.data(), bytes.size()) << std::endl;
  return 0;
}

// Exactly one of the two outputs matters afterwards: the bytes on success, the error message on
// failure.
int Encode(const std::string& input) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!codec_text::MessageFromText(input, &bytes, &error)) return Fail(error);
  // The bytes are separated by spaces, which Decode skips, so the output of encode can be given to
  // decode as it is.
  std::cout << codec_text::HexText(bytes.data(), bytes.size(), " ") << std::endl;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string command = argv[1];
  if (command == "--help") {
    std::cout << kUsage;
    return 0;
  }
  // Handled before any input is gathered, since the arguments of trace are options and a file
  // name, not message text, and standard input must not be read for them.
  if (command == "trace") {
    trace_inspector::TraceOptions options;
    std::string error;
    if (!trace_inspector::ParseTraceOptions(std::vector<std::string>(argv + 2, argv + argc),
                                            &options, &error)) {
      // The value Fail returns is dropped here on purpose of the exit code: a bad command line
      // ends with 2, after the reason and then the usage text.
      Fail(error);
      std::cerr << kUsage;
      return 2;
    }
    return trace_inspector::RunTrace(options);
  }
  std::string input;
  if (argc > 2) {
    // The arguments are joined with single spaces, so decode 0c 03 07 reads "0c 03 07". Spaces the
    // shell split on come back as one, so a text value whose strings hold runs of spaces has to be
    // quoted as one argument.
    for (int i = 2; i < argc; ++i) input += std::string(i > 2 ? " " : "") + argv[i];
  } else {
    // Reads standard input to its end, unformatted, so whitespace inside strings of the text form
    // is kept. A final newline does no harm: Decode skips it, and the text form allows whitespace
    // around tokens.
    input.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }
  if (command == "decode") return Decode(input);
  if (command == "encode") return Encode(input);
  std::cerr << kUsage;
  return 2;
}
