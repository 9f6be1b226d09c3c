// The plugin's channels over the real engine messenger: how late answers and exceptions raised
// after an answer are reported.

#include "firebase_core_plugin/channels/host_api_channel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "client_wrapper/objects/testing/engine_test_support.h"
#include "firebase_core_plugin/channels/firebase_app_host_api.h"
#include "firebase_core_plugin/channels/reply_envelope.h"
#include "firebase_core_plugin/channels/testing/fake_host_apis.h"
#include "firebase_core_plugin/messages/channel_names.h"
#include "firebase_core_plugin/messages/pigeon_internal_codec_serializer.h"

namespace firebase_core_windows {
namespace {

using flutter::EncodableList;
using flutter::EncodableValue;
using ::testing::ElementsAre;
using Bytes = std::vector<uint8_t>;

const std::string kDelete = kDeleteChannel;

// Uses the plugin's own codec, so expected replies can be compared with the relayed ones byte for
// byte.
Bytes Encode(const EncodableValue& value) { return *PluginChannelCodec().EncodeMessage(value); }

// Deletes by answering at once and then raising.
class AnswerThenRaiseAppHostApi : public testing::FakeAppHostApi {
 public:
  // The answer goes out before the throw, so the channel already counts the message as answered
  // when it catches the exception.
  void Delete(const std::string&, Result result) override {
    result(std::nullopt);
    throw std::runtime_error("raised after the answer");
  }
};

class HostApiChannelTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test uses an engine without a
  // view.
  void SetUp() override { ASSERT_NE(engine_.controller().GetView(), nullptr); }

  // Has the module send a delete request for "a" and waits for its one answer.
  void RelayDelete() {
    engine_.RelayFromModule(kDelete, Encode(EncodableValue(EncodableList{EncodableValue("a")})));
    ASSERT_TRUE(engine_.WaitForRelayedReplies(1));
  }

  flutter::testing::RunningEngine engine_;
};

// With both `defer` and `exception` set, the fake stores its answer and then throws, so the
// channel sends the error reply first. Running the stored answer makes a second reply to the same
// message.
TEST_F(HostApiChannelTest, AnswerAfterTheErrorReplyGetsTheMessengersDuplicateLine) {
  testing::FakeAppHostApi api;
  api.behaviour.defer = true;
  api.behaviour.exception = std::make_exception_ptr(std::runtime_error("failed late"));
  FirebaseAppHostApi::AttachChannels(&engine_.messenger(), &api);
  RelayDelete();

  ::testing::internal::CaptureStderr();
  // Runs after the capture starts, so the captured text holds what the late answer writes.
  api.behaviour.deferred.at(0)();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Error: Response can be set only once. Ignoring duplicate response.\n");
  EXPECT_THAT(engine_.relayed_replies(), ElementsAre(Encode(ErrorReply("failed late"))));
}

TEST_F(HostApiChannelTest, ExceptionRaisedAfterTheAnswerLeavesALine) {
  AnswerThenRaiseAppHostApi api;
  FirebaseAppHostApi::AttachChannels(&engine_.messenger(), &api);

  ::testing::internal::CaptureStderr();
  // The capture has to begin before the relay, since the line is written while the request is
  // being handled.
  RelayDelete();
  EXPECT_EQ(
      ::testing::internal::GetCapturedStderr(),
      "Exception raised after the reply on channel " + kDelete + ": raised after the answer\n");
  // The one reply is the success envelope [null]; no error envelope follows it.
  EXPECT_THAT(engine_.relayed_replies(), ElementsAre(Encode(SuccessReply(EncodableValue()))));
}

}  // namespace
}  // namespace firebase_core_windows
