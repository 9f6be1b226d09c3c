/*
 * Exercises the channels that create and list apps, from encoded request to encoded reply, with a
 * capturing messenger and a fake implementation. Call covers the plain round trip; Deliver takes
 * raw bytes and returns a reply list that can still grow, which the tests of late answers and
 * undecodable input rely on. The fake's `behaviour` selects success, a reported error, an
 * exception or a deferred result, and records the calls made. Settings stay in force until a test
 * changes them, so their order within a test matters.
 */
#include "firebase_core_plugin/channels/firebase_core_host_api.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <variant>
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
using flutter::CustomEncodableValue;
using flutter::EncodableList;
using flutter::EncodableMap;
using flutter::EncodableValue;
using testing::List;
using testing::OneReply;

const std::string kInitializeApp = kInitializeAppChannel;
const std::string kInitializeCore = kInitializeCoreChannel;
const std::string kOptionsFromResource = kOptionsFromResourceChannel;

// EncodeMessage returns an owning pointer to the bytes, so they are copied out before that
// temporary is destroyed.
Bytes Encode(const EncodableValue& value) { return *PluginChannelCodec().EncodeMessage(value); }

// Only the API key varies, because it is the field that the fake's call record shows, as in
// "InitializeApp(a, k)".
EncodableValue Options(const std::string& api_key) {
  return CustomEncodableValue(CoreFirebaseOptions(api_key, "app", "sender", "project"));
}

class FirebaseCoreHostApiTest : public ::testing::Test {
 protected:
  FirebaseCoreHostApiTest() { FirebaseCoreHostApi::AttachChannels(&messenger_, &api_); }

  testing::CapturingBinaryMessenger messenger_;
  testing::FakeCoreHostApi api_;
};

TEST(FirebaseCoreHostApiChannelsTest, AttachesThreeChannelsWithOptionalSuffix) {
  testing::FakeCoreHostApi api;
  testing::CapturingBinaryMessenger plain;
  FirebaseCoreHostApi::AttachChannels(&plain, &api);
  EXPECT_THAT(plain.channels(), ElementsAre(kInitializeApp, kInitializeCore, kOptionsFromResource));

  testing::CapturingBinaryMessenger suffixed;
  FirebaseCoreHostApi::AttachChannels(&suffixed, &api, "second");
  EXPECT_THAT(suffixed.channels(),
              ElementsAre(kInitializeApp + ".second", kInitializeCore + ".second",
                          kOptionsFromResource + ".second"));

  FirebaseCoreHostApi::AttachChannels(&suffixed, nullptr, "second");
  EXPECT_THAT(suffixed.channels(), IsEmpty());
  // Removals count as registrations too: three for attaching and three for detaching make 6. A
  // removal that skipped a channel, or an attachment that registered one twice, would change the
  // total.
  EXPECT_EQ(suffixed.registration_count(), 6);
}

TEST_F(FirebaseCoreHostApiTest, InitializeAppRepliesWithTheResponseRecord) {
  const Replies replies =
      messenger_.Call(kInitializeApp, List({EncodableValue("a"), Options("k")}));

  EXPECT_THAT(api_.behaviour.calls, ElementsAre("InitializeApp(a, k)"));
  const CoreInitializeResponse expected("a", CoreFirebaseOptions("k", "app", "sender", "project"),
                                        EncodableMap());
  EXPECT_EQ(replies, OneReply(SuccessReply(CustomEncodableValue(expected))));
  // An assertion that stops the test, since the next statement indexes the first reply.
  ASSERT_EQ(replies.size(), 1u);
  // The comparison above builds its expected value with the project's own encoding code, so a
  // format change on both sides would go unnoticed there. These bytes are fixed: a list of one
  // (0x0C, 0x01), the response record's tag 130 (0x82), then its fields as a list of four (0x0C,
  // 0x04).
  EXPECT_THAT(Bytes(replies[0].begin(), replies[0].begin() + 5),
              ElementsAre(0x0C, 0x01, 0x82, 0x0C, 0x04));
}

TEST_F(FirebaseCoreHostApiTest, InitializeCoreListsResponsesWhateverTheRequest) {
  api_.apps = {CustomEncodableValue(CoreInitializeResponse(
                   "[DEFAULT]", CoreFirebaseOptions("k", "", "", ""), EncodableMap())),
               CustomEncodableValue(CoreInitializeResponse(
                   "other", CoreFirebaseOptions("", "", "", ""), EncodableMap()))};
  const Replies expected = OneReply(SuccessReply(EncodableValue(api_.apps)));

  // This operation takes no arguments, so null, an integer and a list must all give the same
  // reply. The count of 3 below confirms that each request reached the implementation.
  for (const EncodableValue& request :
       {EncodableValue(), EncodableValue(5), List({EncodableValue("x")})}) {
    EXPECT_EQ(messenger_.Call(kInitializeCore, request), expected);
  }
  EXPECT_EQ(api_.behaviour.calls.size(), 3u);
}

TEST_F(FirebaseCoreHostApiTest, OptionsFromResourceRepliesWithTheOptionsRecord) {
  EXPECT_EQ(messenger_.Call(kOptionsFromResource, EncodableValue()),
            OneReply(SuccessReply(CustomEncodableValue(api_.resource_options))));
}

TEST_F(FirebaseCoreHostApiTest, ReportedErrorBecomesItsThreeFields) {
  // The integer details show that the third field is passed on as given and not replaced by null
  // or turned into text.
  api_.behaviour.error = FlutterError("no-app", "No app", EncodableValue(7));
  const Replies expected =
      OneReply(List({EncodableValue("no-app"), EncodableValue("No app"), EncodableValue(7)}));

  EXPECT_EQ(messenger_.Call(kInitializeApp, List({EncodableValue("a"), Options("k")})), expected);
  EXPECT_EQ(messenger_.Call(kInitializeCore, EncodableValue()), expected);
  EXPECT_EQ(messenger_.Call(kOptionsFromResource, EncodableValue()), expected);
}

TEST_F(FirebaseCoreHostApiTest, DeferredResultIsSentWhenCalled) {
  // The fake now stores the sending of its result in `deferred` instead of doing it during the
  // call.
  api_.behaviour.defer = true;
  const Bytes request = Encode(EncodableValue());
  const auto replies = messenger_.Deliver(kOptionsFromResource, request.data(), request.size());
  // The handler has returned without replying. `replies` is shared with the messenger, so the
  // answer sent below shows up in the same list.
  EXPECT_THAT(*replies, IsEmpty());

  // at() throws if nothing was stored, which fails the test instead of reading past the end.
  api_.behaviour.deferred.at(0)();
  EXPECT_EQ(*replies, OneReply(SuccessReply(CustomEncodableValue(api_.resource_options))));
}

// The late answer is left to the messenger, which refuses it (host_api_channel_test.cc).
TEST_F(FirebaseCoreHostApiTest, ResultCalledAfterTheImplementationRaisedReachesTheMessenger) {
  // With both set, the fake stores its result before it throws, otherwise at(0) below would find
  // nothing. The exception is answered first and the stored result then sends a second reply: a
  // success with an empty list, as no apps were configured.
  api_.behaviour.defer = true;
  api_.behaviour.exception = std::make_exception_ptr(std::runtime_error("failed late"));
  const Bytes request = Encode(EncodableValue());
  const auto replies = messenger_.Deliver(kInitializeCore, request.data(), request.size());

  api_.behaviour.deferred.at(0)();
  EXPECT_EQ(*replies, (Replies{Encode(ErrorReply("failed late")),
                               Encode(SuccessReply(EncodableValue(EncodableList())))}));
}

// No channel field is needed here: of the three operations, only InitializeApp takes arguments
// from its request.
struct BadRequest {
  const char* name;
  EncodableValue request;
  const char* text;
};

// A case prints as its name, as its test is named.
void PrintTo(const BadRequest& c, std::ostream* out) { *out << c.name; }

class InitializeAppBadRequestTest : public FirebaseCoreHostApiTest,
                                    public ::testing::WithParamInterface<BadRequest> {};

TEST_P(InitializeAppBadRequestTest, RepliesWithTheTextAndSkipsTheImplementation) {
  EXPECT_EQ(messenger_.Call(kInitializeApp, GetParam().request),
            OneReply(ErrorReply(GetParam().text)));
  EXPECT_THAT(api_.behaviour.calls, IsEmpty());
}

// The list is read front to back, so the first bad element decides the text: [null] reports the
// null name and [5] the wrong type, although both also lack the options. The last two cases differ
// in depth. Options sent as a bare list are no custom value, so the variant access fails; a
// response record is a custom value and passes that step, but holds the wrong type, so the cast of
// its content fails.
INSTANTIATE_TEST_SUITE_P(
    Arguments, InitializeAppBadRequestTest,
    ::testing::Values(
        BadRequest{"NullName", List({EncodableValue(), Options("k")}),
                   "app_name_arg unexpectedly null."},
        BadRequest{"NullNameAndMissingOptions", List({EncodableValue()}),
                   "app_name_arg unexpectedly null."},
        BadRequest{"NullOptions", List({EncodableValue("a"), EncodableValue()}),
                   "initialize_app_request_arg unexpectedly null."},
        BadRequest{"MissingOptions", List({EncodableValue("a")}), "invalid vector subscript"},
        BadRequest{"EmptyList", List({}), "invalid vector subscript"},
        BadRequest{"NullRequest", EncodableValue(), "bad variant access"},
        BadRequest{"StringRequest", EncodableValue("a"), "bad variant access"},
        BadRequest{"IntegerName", List({EncodableValue(5), Options("k")}), "bad variant access"},
        BadRequest{"IntegerNameAndMissingOptions", List({EncodableValue(5)}), "bad variant access"},
        BadRequest{"OptionsAsList",
                   List({EncodableValue("a"),
                         List(CoreFirebaseOptions("", "", "", "").ToEncodableList())}),
                   "bad variant access"},
        BadRequest{"ResponseInsteadOfOptions",
                   List({EncodableValue("a"),
                         CustomEncodableValue(CoreInitializeResponse(
                             "a", CoreFirebaseOptions("", "", "", ""), EncodableMap()))}),
                   "Bad any_cast"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirebaseCoreHostApiTest, UndecodableRecordIsAnsweredOnEveryChannel) {
  // ["a", tag 129 over a string]
  const Bytes request = {0x0C, 0x02, 0x07, 0x01, 0x61, 0x81, 0x07, 0x00};
  // Decoding comes before any use of the request, so even the two channels that ignore its content
  // answer with an error. None of them may stay silent, because the caller is waiting for a reply.
  for (const std::string& channel : {kInitializeApp, kInitializeCore, kOptionsFromResource}) {
    const auto replies = messenger_.Deliver(channel, request.data(), request.size());
    EXPECT_EQ(*replies, OneReply(ErrorReply("bad variant access"))) << channel;
  }
  EXPECT_THAT(api_.behaviour.calls, IsEmpty());
}

TEST_F(FirebaseCoreHostApiTest, ExceptionFromTheImplementationBecomesAnErrorReply) {
  const auto request = List({EncodableValue("a"), Options("k")});
  api_.behaviour.exception = std::make_exception_ptr(std::runtime_error("app core failed"));
  EXPECT_EQ(messenger_.Call(kInitializeApp, request), OneReply(ErrorReply("app core failed")));

  // The standard library's own wording of a failed variant access never reaches the reply.
  try {
    // The value holds an integer, so asking for a bool throws std::bad_variant_access. The cast to
    // void only discards the unused result.
    static_cast<void>(std::get<bool>(EncodableValue(1)));
  } catch (...) {
    // current_exception keeps the exception alive beyond this handler, so the fake can throw it
    // again later. Had nothing been thrown, "app core failed" would still be set and the check
    // below would fail.
    api_.behaviour.exception = std::current_exception();
  }
  EXPECT_EQ(messenger_.Call(kInitializeCore, EncodableValue()),
            OneReply(ErrorReply("bad variant access")));
}

}  // namespace
}  // namespace firebase_core_windows
