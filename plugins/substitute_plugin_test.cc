/*
 * Checks the reply first against bytes built by hand, then through a running engine, from
 * registration over three answered messages to shutdown. The live count is static and shared by
 * the whole process, so the engine test requires zero before it registers anything.
 */
#include "plugins/substitute_plugin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client_wrapper/codec/standard_message_codec.h"
#include "client_wrapper/objects/testing/engine_test_support.h"

namespace plugins {
namespace {

using flutter::EncodableList;
using flutter::EncodableValue;
using flutter::testing::Bytes;
using flutter::testing::RunningEngine;

flutter::EncodableValue Decode(const Bytes& bytes) {
  return *flutter::StandardMessageCodec::GetInstance().DecodeMessage(bytes.data(), bytes.size());
}

// The bytes on the wire: a three-element list (tag 12), two strings (tag 7) and null (tag 0).
TEST(SubstitutePluginTest, ReplyIsTheStandardErrorEnvelopeByteForByte) {
  const std::string code = "unavailable";
  const std::string message = "Sample is not available in this build";
  // One byte holds each length because the standard codec writes sizes below 254 that way: 11 for
  // the code and 37 (0x25) for the message.
  Bytes expected = {0x0C, 0x03, 0x07, static_cast<uint8_t>(code.size())};
  expected.insert(expected.end(), code.begin(), code.end());
  expected.insert(expected.end(), {0x07, static_cast<uint8_t>(message.size())});
  expected.insert(expected.end(), message.begin(), message.end());
  expected.push_back(0x00);
  EXPECT_EQ(SubstituteReply("Sample"), expected);
}

TEST(SubstitutePluginTest, AnswersEveryMessageWithTheUnavailableErrorUntilTheEngineShutsDown) {
  RunningEngine engine;
  ASSERT_NE(engine.controller().GetView(), nullptr);
  ASSERT_EQ(SubstitutePlugin::live_count(), 0);

  RegisterSubstitutePlugin(engine.controller().GetEngine()->GetPluginRegistrar("Sample"), "Sample");
  EXPECT_EQ(SubstitutePlugin::live_count(), 1);

  // Any bytes, well-formed or not, get the same answer.
  engine.RelayFromModule("tavrolin.plugins/Sample", Bytes{0x07, 0x01, 'x'});
  // 0xff is no type tag of the standard codec, and the empty message after it has no tag at all; a
  // handler that decoded its input could not treat these like the string "x" above.
  engine.RelayFromModule("tavrolin.plugins/Sample", Bytes{0xff, 0xfe});
  engine.RelayFromModule("tavrolin.plugins/Sample", Bytes{});
  ASSERT_TRUE(engine.WaitForRelayedReplies(3));
  const EncodableValue expected(
      EncodableList{EncodableValue("unavailable"),
                    EncodableValue("Sample is not available in this build"), EncodableValue()});
  for (const Bytes& reply : engine.relayed_replies()) EXPECT_EQ(Decode(reply), expected);

  // Comes after the replies have arrived, because destroying the plugin also removes its handler.
  engine.Shutdown();
  EXPECT_EQ(SubstitutePlugin::live_count(), 0);
}

}  // namespace
}  // namespace plugins
