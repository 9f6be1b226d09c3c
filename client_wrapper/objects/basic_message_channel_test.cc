/*
 * Drives message channels through a running engine: a test registers a handler, relays encoded
 * bytes from the module side, waits for the reply count it expects, and then compares the raw
 * reply bytes. Waiting comes before the checks because the handler's results and the replies are
 * there only once the relay has completed. The cases cover a normal answer, a null answer, a
 * failed decode, and a registration that outlasts its channel object.
 */
#include "client_wrapper/objects/basic_message_channel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "client_wrapper/codec/encodable_value.h"
#include "client_wrapper/codec/standard_message_codec.h"
#include "client_wrapper/objects/testing/engine_test_support.h"

namespace flutter {
namespace testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Decodes nothing: every message is undecodable.
class RefusingCodec : public MessageCodec<EncodableValue> {
 protected:
  // A null pointer means failure and sends the channel down its empty-reply path; a decoded null
  // would be a non-null pointer to a null value.
  std::unique_ptr<EncodableValue> DecodeMessageInternal(const uint8_t*, size_t) const override {
    return nullptr;
  }
  std::unique_ptr<std::vector<uint8_t>> EncodeMessageInternal(
      const EncodableValue&) const override {
    return std::make_unique<std::vector<uint8_t>>();
  }
};

class BasicMessageChannelTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(engine_.controller().GetView(), nullptr); }

  const StandardMessageCodec& codec_ = StandardMessageCodec::GetInstance();
  RunningEngine engine_;
};

TEST_F(BasicMessageChannelTest, HandlerGetsDecodedValueAndRepliesEncoded) {
  // Optional, so that a handler that was not called differs from one that received a null value.
  std::optional<EncodableValue> received;
  BasicMessageChannel<> channel(&engine_.messenger(), "native.values", &codec_);
  channel.SetMessageHandler([&](const EncodableValue& message, const MessageReply<>& reply) {
    received = message;
    reply(EncodableValue(EncodableList{EncodableValue(int32_t{1}), EncodableValue("a")}));
  });

  const EncodableValue sent(EncodableMap{{EncodableValue("k"), EncodableValue(true)}});
  engine_.RelayFromModule("native.values", *codec_.EncodeMessage(sent));
  ASSERT_TRUE(engine_.WaitForRelayedReplies(1));

  EXPECT_EQ(received, sent);
  // List tag 0x0C with 2 elements, then int32 tag 0x03 with 1 in four little-endian bytes, then
  // string tag 0x07 with length 1 and 'a'.
  EXPECT_THAT(engine_.relayed_replies(),
              ElementsAre(Bytes{0x0C, 0x02, 0x03, 0x01, 0x00, 0x00, 0x00, 0x07, 0x01, 'a'}));
}

TEST_F(BasicMessageChannelTest, NullReplyIsTheSingleNullByte) {
  BasicMessageChannel<> channel(&engine_.messenger(), "native.null", &codec_);
  channel.SetMessageHandler(
      [](const EncodableValue&, const MessageReply<>& reply) { reply(EncodableValue()); });
  engine_.RelayFromModule("native.null", Bytes{0x00});
  ASSERT_TRUE(engine_.WaitForRelayedReplies(1));
  // An encoded null is one byte long, which keeps it distinct from the zero-length reply for
  // undecodable or unhandled messages.
  EXPECT_THAT(engine_.relayed_replies(), ElementsAre(Bytes{0x00}));
}

TEST_F(BasicMessageChannelTest, UndecodableMessageIsAnsweredEmptyAfterOneLine) {
  const RefusingCodec refusing_codec;
  int calls = 0;
  BasicMessageChannel<> channel(&engine_.messenger(), "native.refused", &refusing_codec);
  channel.SetMessageHandler([&](const EncodableValue&, const MessageReply<>&) { ++calls; });

  ::testing::internal::CaptureStderr();
  engine_.RelayFromModule("native.refused", Bytes{0x07, 0x01, 'x'});
  // Stored rather than asserted here, because a failing ASSERT would return while standard error
  // is still captured.
  const bool replied = engine_.WaitForRelayedReplies(1);
  const std::string errors = ::testing::internal::GetCapturedStderr();

  ASSERT_TRUE(replied);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(errors, "Unable to decode message on channel native.refused\n");
  EXPECT_THAT(engine_.relayed_replies(), ElementsAre(IsEmpty()));
}

TEST_F(BasicMessageChannelTest, HandlerOutlivesChannelObjectUntilCleared) {
  int calls = 0;
  {
    BasicMessageChannel<> channel(&engine_.messenger(), "native.kept", &codec_);
    channel.SetMessageHandler([&](const EncodableValue&, const MessageReply<>& reply) {
      ++calls;
      reply(EncodableValue("kept"));
    });
  }
  engine_.RelayFromModule("native.kept", Bytes{0x00});
  ASSERT_TRUE(engine_.WaitForRelayedReplies(1));
  EXPECT_EQ(calls, 1);

  // The registration belongs to the name and not to the channel object, so a temporary channel
  // with the same name can remove it.
  BasicMessageChannel<>(&engine_.messenger(), "native.kept", &codec_).SetMessageHandler(nullptr);
  engine_.RelayFromModule("native.kept", Bytes{0x00});
  ASSERT_TRUE(engine_.WaitForRelayedReplies(2));
  EXPECT_EQ(calls, 1);
  // Replies accumulate, so index 1 is the one sent after removal, empty because no handler was
  // left.
  EXPECT_THAT(engine_.relayed_replies()[1], IsEmpty());
}

}  // namespace
}  // namespace testing
}  // namespace flutter
