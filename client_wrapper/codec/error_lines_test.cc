// The codec's error lines go through the one installed sink, in whole lines, and to standard
// error, byte for byte the same, when none is installed.
#include "client_wrapper/codec/error_lines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client_wrapper/codec/encodable_value.h"
#include "client_wrapper/codec/standard_message_codec.h"
#include "client_wrapper/codec/testing/codec_test_support.h"

namespace flutter::testing {
namespace {

// What the sink was given, one entry per call. Test thread only.
std::vector<std::string>& Received() {
  static std::vector<std::string> received;
  return received;
}

void Receive(const char* text, size_t size) { Received().emplace_back(text, size); }

// Installs Receive while it lives, then standard error again.
class ReceivingSink {
 public:
  ReceivingSink() {
    Received().clear();
    SetErrorLineSink(&Receive);
  }
  ~ReceivingSink() { SetErrorLineSink(nullptr); }
  ReceivingSink(const ReceivingSink&) = delete;
  ReceivingSink& operator=(const ReceivingSink&) = delete;
};

std::string Nested(int levels) {
  std::string hex;
  for (int i = 0; i < levels; ++i) hex += "0C 01 ";
  return hex + "01";
}

TEST(ErrorLinesTest, EveryCodecLineGoesToTheSinkAndOtherwiseToStandardError) {
  const StandardMessageCodec& codec = StandardMessageCodec::GetInstance();
  const struct {
    const char* name;
    std::function<void()> write;
    std::string lines;
  } cases[] = {
      {"a line", [] { WriteErrorLine("one line"); }, "one line\n"},
      {"lines in one piece", [] { WriteErrorLines("first\nsecond\n"); }, "first\nsecond\n"},
      {"unknown tag", [&] { codec.DecodeMessage(Bytes("FF")); },
       "Unknown type in StandardCodecSerializer::ReadValueOfType: 255\n"},
      {"read past the end", [&] { codec.DecodeMessage(Bytes("03 01 00")); }, kInvalidRead + "\n"},
      // 200 missing elements, played out in blocks of lines.
      {"many reads past the end", [&] { codec.DecodeMessage(Bytes("0C C8")); },
       Repeat(kInvalidRead, 200)},
      {"nesting too deep", [&] { codec.DecodeMessage(Bytes(Nested(129))); },
       "Nesting deeper than 128 in StandardCodecSerializer::ReadValueOfType\n"},
      {"custom value", [&] { codec.EncodeMessage(EncodableValue(CustomEncodableValue(42))); },
       "Unhandled custom type in StandardCodecSerializer::WriteValue. Custom types require codec "
       "extensions.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string received;
    {
      ReceivingSink sink;
      ::testing::internal::CaptureStderr();
      c.write();
      EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
      for (const std::string& text : Received()) {
        EXPECT_TRUE(!text.empty() && text.back() == '\n') << "not whole lines: " << text;
        received += text;
      }
    }
    EXPECT_EQ(received, c.lines);
    ::testing::internal::CaptureStderr();
    c.write();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.lines);
  }
}

}  // namespace
}  // namespace flutter::testing
