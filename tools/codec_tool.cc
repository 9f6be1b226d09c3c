// codec_tool: decodes a channel message given as hex into the readable text form of
// codec_text/codec_text.h, encodes that text form back to hex, and prints a channel trace with
// every message decoded, also live while it is written. The Firebase core plugin's records read and
// print by name. See the README.
#include <cctype>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "codec_text/channel_trace_reader.h"
#include "codec_text/hex_digits.h"
#include "codec_text/message_text.h"
#include "tools/line_follower.h"

namespace {

constexpr char kUsage[] =
    "usage: codec_tool decode [HEX...]   print the value of a message given as hex\n"
    "       codec_tool encode [TEXT...]  print the message of a value in the text form, as hex\n"
    "       codec_tool trace FILE        print a channel trace (TAVROLIN_TRACE_CHANNELS) decoded\n"
    "       codec_tool trace --follow FILE  the same, each line as it is written: a FIFO until\n"
    "                                       its writer ends, another file until interrupted\n"
    "With no HEX or TEXT, the input is read from standard input.\n";

int Fail(const std::string& message) {
  std::cerr << "codec_tool: " << message << std::endl;
  return 1;
}

int Decode(const std::string& input) {
  std::string digits;
  for (char c : input) {
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) {
      return Fail(std::string("not a hex digit: '") + c + "'");
    }
    digits.push_back(c);
  }
  std::vector<uint8_t> bytes;
  if (!codec_text::BytesFromHex(digits, &bytes)) return Fail("odd number of hex digits");
  std::cout << codec_text::MessageText(bytes.data(), bytes.size()) << std::endl;
  return 0;
}

int Encode(const std::string& input) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!codec_text::MessageFromText(input, &bytes, &error)) return Fail(error);
  std::cout << codec_text::HexText(bytes.data(), bytes.size(), " ") << std::endl;
  return 0;
}

// One message a line, then its reply indented below it; registrar lines as they are. Each trace
// line is printed as soon as `next_line` gives it, which returns false at the end of the trace.
int PrintTrace(const std::string& path, const std::function<bool(std::string*)>& next_line) {
  std::string line;
  int line_number = 0;
  int malformed = 0;
  while (next_line(&line)) {
    ++line_number;
    if (line.empty()) continue;
    codec_text::TraceLine parsed;
    std::string error;
    if (!codec_text::ParseTraceLine(line, &parsed, &error)) {
      std::cerr << "codec_tool: " << path << ":" << line_number << ": " << error << std::endl;
      ++malformed;
      continue;
    }
    if (const auto* registrar = std::get_if<codec_text::TracedRegistrar>(&parsed)) {
      std::cout << "+" << registrar->time_us << "us registrar " << registrar->registrar << " "
                << registrar->event << std::endl;
      continue;
    }
    const auto& traced = std::get<codec_text::TracedMessage>(parsed);
    std::cout << "+" << traced.time_us << "us " << traced.direction << " " << traced.channel << " ("
              << traced.message.size() << " bytes): "
              << codec_text::MessageText(traced.message.data(), traced.message.size()) << "\n";
    if (traced.reply.has_value()) {
      std::cout << "  reply after " << traced.reply_time_us << "us (" << traced.reply->size()
                << " bytes): "
                << codec_text::MessageText(traced.reply->data(), traced.reply->size()) << std::endl;
    } else {
      std::cout << "  no reply" << std::endl;
    }
  }
  return malformed == 0 ? 0 : 1;
}

int PrintTraceFile(const std::string& path) {
  std::ifstream file(path);
  if (!file) return Fail("cannot read " + path);
  return PrintTrace(path, [&file](std::string* line) { return !!std::getline(file, *line); });
}

int FollowTrace(const std::string& path) {
  codec_text::LineFollower follower(path);
  if (!follower.ok()) return Fail("cannot read " + path);
  return PrintTrace(path, [&follower](std::string* line) { return follower.Next(line); });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string command = argv[1];
  if (command == "trace") {
    if (argc == 3) return PrintTraceFile(argv[2]);
    if (argc == 4 && std::string(argv[2]) == "--follow") return FollowTrace(argv[3]);
    std::cerr << kUsage;
    return 2;
  }
  std::string input;
  if (argc > 2) {
    for (int i = 2; i < argc; ++i) input += std::string(i > 2 ? " " : "") + argv[i];
  } else {
    input.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }
  if (command == "decode") return Decode(input);
  if (command == "encode") return Encode(input);
  std::cerr << kUsage;
  return 2;
}
