// codec_tool: decodes a channel message given as hex into the readable text form of
// tools/codec_text.h, and encodes that text form back to hex. See the README for usage.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "client_wrapper/standard_message_codec.h"
#include "tools/codec_text.h"

namespace {

constexpr char kUsage[] =
    "usage: codec_tool decode [HEX...]   print the value of a message given as hex\n"
    "       codec_tool encode [TEXT...]  print the message of a value in the text form, as hex\n"
    "With no HEX or TEXT, the input is read from standard input.\n";

int Fail(const std::string& message) {
  std::cerr << "codec_tool: " << message << std::endl;
  return 1;
}

// Whitespace between hex digit pairs is ignored.
bool ParseHex(const std::string& text, std::vector<uint8_t>* bytes, std::string* error) {
  std::string digits;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) {
      *error = std::string("not a hex digit: '") + c + "'";
      return false;
    }
    digits.push_back(c);
  }
  if (digits.size() % 2 != 0) {
    *error = "odd number of hex digits";
    return false;
  }
  for (size_t i = 0; i < digits.size(); i += 2) {
    bytes->push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
  }
  return true;
}

std::string FormatHex(const std::vector<uint8_t>& bytes) {
  std::string hex;
  char pair[4];
  for (uint8_t byte : bytes) {
    std::snprintf(pair, sizeof(pair), hex.empty() ? "%02x" : " %02x", byte);
    hex += pair;
  }
  return hex;
}

int Decode(const std::string& input) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ParseHex(input, &bytes, &error)) return Fail(error);
  // An empty message is still a message (not a missing one): the codec reports the failed read.
  const uint8_t none = 0;
  const uint8_t* data = bytes.empty() ? &none : bytes.data();
  std::unique_ptr<flutter::EncodableValue> value =
      flutter::StandardMessageCodec::GetInstance().DecodeMessage(data, bytes.size());
  std::cout << codec_text::Format(*value) << std::endl;
  return 0;
}

int Encode(const std::string& input) {
  flutter::EncodableValue value;
  std::string error;
  if (!codec_text::Parse(input, &value, &error)) return Fail(error);
  std::unique_ptr<std::vector<uint8_t>> bytes =
      flutter::StandardMessageCodec::GetInstance().EncodeMessage(value);
  std::cout << FormatHex(*bytes) << std::endl;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string command = argv[1];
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
