/*
 * Exercises the settings and deletion channels end to end, with a capturing messenger as the
 * transport and a fake as the implementation. AttachChannels connects the two; a test then sends
 * an encoded request by channel name, compares the replies and checks which operations the fake
 * recorded. The fake's `behaviour` decides whether an operation succeeds, reports an error or
 * throws. Malformed requests are table-driven and must be answered without reaching the fake.
 */
#include "firebase_core_plugin/channels/firebase_app_host_api.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "firebase_core_plugin/channels/reply_envelope.h"
#include "firebase_core_plugin/channels/testing/capturing_binary_messenger.h"
#include "firebase_core_plugin/channels/testing/fake_host_apis.h"
#include "firebase_core_plugin/messages/channel_names.h"
#include "firebase_core_plugin/messages/pigeon_internal_codec_serializer.h"

namespace firebase_core_windows {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Bytes = std::vector<uint8_t>;
using Replies = testing::CapturingBinaryMessenger::Replies;
using flutter::EncodableList;
using flutter::EncodableValue;
using testing::List;
using testing::OneReply;

const std::string kDataCollection = kSetAutomaticDataCollectionEnabledChannel;
const std::string kResourceManagement = kSetAutomaticResourceManagementEnabledChannel;
const std::string kDelete = kDeleteChannel;

class FirebaseAppHostApiTest : public ::testing::Test {
 protected:
  // The body runs after both members are built, so the borrowed api_ is complete when it is
  // attached. The tests deliver messages only while the fixture is alive.
  FirebaseAppHostApiTest() { FirebaseAppHostApi::AttachChannels(&messenger_, &api_); }

  testing::CapturingBinaryMessenger messenger_;
  testing::FakeAppHostApi api_;
};

TEST(FirebaseAppHostApiChannelsTest, AttachesThreeChannelsWithOptionalSuffix) {
  testing::FakeAppHostApi api;
  testing::CapturingBinaryMessenger plain;
  FirebaseAppHostApi::AttachChannels(&plain, &api);
  EXPECT_THAT(plain.channels(), ElementsAre(kDelete, kDataCollection, kResourceManagement));

  testing::CapturingBinaryMessenger suffixed;
  FirebaseAppHostApi::AttachChannels(&suffixed, &api, "x");
  EXPECT_THAT(suffixed.channels(),
              ElementsAre(kDelete + ".x", kDataCollection + ".x", kResourceManagement + ".x"));

  // The removal passes the same suffix, because the suffix is part of the names under which the
  // handlers were registered.
  FirebaseAppHostApi::AttachChannels(&suffixed, nullptr, "x");
  EXPECT_THAT(suffixed.channels(), IsEmpty());
}

TEST_F(FirebaseAppHostApiTest, EachChannelCallsItsOperationAndRepliesWithNull) {
  // The exact bytes pin the wire format: 0x0C is a list, 0x01 its length and 0x00 the null inside
  // it.
  const Replies success = {Bytes{0x0C, 0x01, 0x00}};
  EXPECT_EQ(messenger_.Call(kDataCollection, List({EncodableValue("a"), EncodableValue(true)})),
            success);
  EXPECT_EQ(
      messenger_.Call(kResourceManagement, List({EncodableValue("b"), EncodableValue(false)})),
      success);
  // Elements after the ones taken are ignored.
  EXPECT_EQ(
      messenger_.Call(kDelete, List({EncodableValue("x"), EncodableValue(1), EncodableValue(2)})),
      success);
  // One fake serves all three channels, so this single list proves both the routing and the
  // argument values, in call order.
  EXPECT_THAT(api_.behaviour.calls,
              ElementsAre("SetAutomaticDataCollectionEnabled(a, true)",
                          "SetAutomaticResourceManagementEnabled(b, false)", "Delete(x)"));
}

TEST_F(FirebaseAppHostApiTest, NullEnabledRepliesWithTheExactEnvelope) {
  // A list of three: the message, the code "Error" and null details. 0x1E is the message's length,
  // 30 characters. The literals are split because a hex escape takes every hex digit that follows,
  // so "\x1E" would swallow the "e" of "enabled_arg" and "\x05" the "E" of "Error". The last byte
  // uses the count constructor, since "\0" passed as a C string would add nothing.
  const std::string expected = std::string("\x0C\x03\x07\x1E", 4) +
                               "enabled_arg unexpectedly null." + std::string("\x07\x05", 2) +
                               "Error" + std::string(1, '\0');
  EXPECT_EQ(messenger_.Call(kDataCollection, List({EncodableValue("a"), EncodableValue()})),
            Replies{Bytes(expected.begin(), expected.end())});
}

TEST_F(FirebaseAppHostApiTest, ReportedErrorAndThrownExceptionBecomeErrorReplies) {
  api_.behaviour.error = FlutterError("code", "message");
  EXPECT_EQ(messenger_.Call(kDelete, List({EncodableValue("a")})),
            OneReply(List({EncodableValue("code"), EncodableValue("message"), EncodableValue()})));

  // The error set above is still in place, so this also shows that a thrown exception decides the
  // reply when both are configured.
  api_.behaviour.exception = std::make_exception_ptr(std::logic_error("cannot delete"));
  EXPECT_EQ(messenger_.Call(kDelete, List({EncodableValue("a")})),
            OneReply(ErrorReply("cannot delete")));
}

// One malformed request and the exact error text it must produce. `name` becomes part of the
// test's name, so it must be unique within the suite and made of letters and digits.
struct BadRequest {
  const char* name;
  std::string channel;
  EncodableValue request;
  const char* text;
};

// A case prints as its name, as its test is named.
void PrintTo(const BadRequest& c, std::ostream* out) { *out << c.name; }

class AppBadRequestTest : public FirebaseAppHostApiTest,
                          public ::testing::WithParamInterface<BadRequest> {};

TEST_P(AppBadRequestTest, RepliesWithTheTextAndSkipsTheImplementation) {
  EXPECT_EQ(messenger_.Call(GetParam().channel, GetParam().request),
            OneReply(ErrorReply(GetParam().text)));
  // Checking the reply alone would not show that the arguments are validated before the operation
  // is called.
  EXPECT_THAT(api_.behaviour.calls, IsEmpty());
}

// A default-constructed EncodableValue holds null.
const EncodableValue kNull;
const EncodableValue kName("a");

// Several cases pin the order of the checks. [null] on the data collection channel lacks its
// second element too, yet the null name is what gets reported, so the name is checked before the
// next element is read. A null element has its own text, while a value of the wrong type, or a
// request that is no list, gives "bad variant access".
INSTANTIATE_TEST_SUITE_P(
    Arguments, AppBadRequestTest,
    ::testing::Values(
        BadRequest{"MissingEnabled", kDataCollection, List({kName}), "invalid vector subscript"},
        BadRequest{"NullNameBeforeMissingEnabled", kDataCollection, List({kNull}),
                   "app_name_arg unexpectedly null."},
        BadRequest{"NullName", kResourceManagement, List({kNull, EncodableValue(true)}),
                   "app_name_arg unexpectedly null."},
        BadRequest{"NullEnabled", kResourceManagement, List({kName, kNull}),
                   "enabled_arg unexpectedly null."},
        BadRequest{"IntegerEnabled", kDataCollection, List({kName, EncodableValue(1)}),
                   "bad variant access"},
        BadRequest{"IntegerNameBeforeEnabled", kResourceManagement,
                   List({EncodableValue(1), EncodableValue(true)}), "bad variant access"},
        BadRequest{"NotAList", kDataCollection, EncodableValue(true), "bad variant access"},
        BadRequest{"IntegerName", kDelete, List({EncodableValue(5)}), "bad variant access"},
        BadRequest{"NullDeleteName", kDelete, List({kNull}), "app_name_arg unexpectedly null."},
        BadRequest{"EmptyDeleteRequest", kDelete, List({}), "invalid vector subscript"},
        BadRequest{"NullDeleteRequest", kDelete, kNull, "bad variant access"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace firebase_core_windows
