/*
 * Connects the three channels that create and list apps to the API object. Only app creation reads
 * its request, a name followed by an options record; the other two handlers ignore theirs.
 * Outcomes pass through one callback template, which sends either the error's envelope or the
 * value wrapped by the `ResultElement` overload for its type. The API object is borrowed through a
 * raw pointer and must outlive the attached handlers.
 */
#include "firebase_core_plugin/channels/firebase_core_host_api.h"

#include <utility>

#include "firebase_core_plugin/channels/host_api_channel.h"
#include "firebase_core_plugin/channels/reply_envelope.h"
#include "firebase_core_plugin/messages/channel_names.h"
#include "firebase_core_plugin/messages/checked_access.h"

namespace firebase_core_windows {
namespace {

// Records travel as custom values, which the plugin's codec writes under their own type tags.
flutter::EncodableValue ResultElement(CoreInitializeResponse&& response) {
  return flutter::CustomEncodableValue(std::move(response));
}

flutter::EncodableValue ResultElement(CoreFirebaseOptions&& options) {
  return flutter::CustomEncodableValue(std::move(options));
}

// The list itself is a standard value; its elements have already been wrapped by the
// implementation.
flutter::EncodableValue ResultElement(flutter::EncodableList&& apps) {
  return flutter::EncodableValue(std::move(apps));
}

// The result callback of one request: answers `reply` with the outcome's envelope.
template <typename T>
std::function<void(ErrorOr<T>)> ReplyWithOutcome(const RequestReply& reply) {
  // Copies `reply`, because the implementation may call back after the handler has returned.
  return [reply](ErrorOr<T> outcome) {
    // Must come first: an outcome that holds an error has no value to take.
    if (outcome.has_error()) {
      reply(ErrorReply(outcome.error()));
      return;
    }
    reply(SuccessReply(ResultElement(std::move(outcome).TakeValue())));
  };
}

RequestHandler InitializeAppHandler(FirebaseCoreHostApi* api) {
  return [api](flutter::EncodableValue message, const RequestReply& reply) {
    // Not const, unlike the options below, because the name is moved out of the message at the
    // end.
    flutter::EncodableValue* app_name = TakeArgument(message, 0, kAppNameArgNull, reply);
    if (!app_name) return;
    // Checked before the options are looked up, so a name of the wrong type is reported even when
    // the options are missing.
    std::string& app_name_arg = GetOrThrow<std::string>(*app_name);
    const flutter::EncodableValue* request =
        TakeArgument(message, 1, kInitializeAppRequestArgNull, reply);
    if (!request) return;
    // Throws when the element is not a custom value or holds another record type; the operation is
    // then never called.
    const auto& request_arg = CustomValueAs<CoreFirebaseOptions>(*request);
    // Moving the name leaves `request_arg` intact, since it refers to a different element of the
    // list. Both belong to `message`, so the options must not be kept after the call.
    api->InitializeApp(std::move(app_name_arg), request_arg,
                       ReplyWithOutcome<CoreInitializeResponse>(reply));
  };
}

RequestHandler InitializeCoreHandler(FirebaseCoreHostApi* api) {
  return [api](const flutter::EncodableValue&, const RequestReply& reply) {
    api->InitializeCore(ReplyWithOutcome<flutter::EncodableList>(reply));
  };
}

RequestHandler OptionsFromResourceHandler(FirebaseCoreHostApi* api) {
  return [api](const flutter::EncodableValue&, const RequestReply& reply) {
    api->OptionsFromResource(ReplyWithOutcome<CoreFirebaseOptions>(reply));
  };
}

}  // namespace

void FirebaseCoreHostApi::AttachChannels(flutter::BinaryMessenger* messenger,
                                         FirebaseCoreHostApi* api) {
  AttachChannels(messenger, api, "");
}

void FirebaseCoreHostApi::AttachChannels(flutter::BinaryMessenger* messenger,
                                         FirebaseCoreHostApi* api,
                                         const std::string& channel_suffix) {
  // A null `api` passes a null handler, which removes the registration under the same name and
  // suffix.
  AttachChannel(messenger, ChannelName(kInitializeAppChannel, channel_suffix),
                api ? InitializeAppHandler(api) : nullptr);
  AttachChannel(messenger, ChannelName(kInitializeCoreChannel, channel_suffix),
                api ? InitializeCoreHandler(api) : nullptr);
  AttachChannel(messenger, ChannelName(kOptionsFromResourceChannel, channel_suffix),
                api ? OptionsFromResourceHandler(api) : nullptr);
}

}  // namespace firebase_core_windows
