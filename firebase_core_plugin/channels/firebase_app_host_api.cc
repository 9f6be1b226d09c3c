/*
 * Turns requests arriving on three channels into calls on the API object, and its outcomes into
 * reply envelopes. A handler takes its arguments out of the decoded list one at a time, stopping
 * at the first bad one, and then calls the operation with a callback that owns a copy of the reply
 * function. The handlers hold only a raw pointer to the API object, so it must stay alive until
 * they are detached.
 */
#include "firebase_core_plugin/channels/firebase_app_host_api.h"

#include <utility>

#include "firebase_core_plugin/channels/host_api_channel.h"
#include "firebase_core_plugin/channels/reply_envelope.h"
#include "firebase_core_plugin/messages/channel_names.h"
#include "firebase_core_plugin/messages/checked_access.h"

namespace firebase_core_windows {
namespace {

// The result callback of one request: [null] on success, the error's envelope otherwise.
FirebaseAppHostApi::Result ReplyWithOutcome(const RequestReply& reply) {
  // `reply` is captured by copy because the operation may answer after the handler has returned
  // and its reference has gone.
  return [reply](std::optional<FlutterError> error) {
    reply(error ? ErrorReply(*error) : SuccessReply(flutter::EncodableValue()));
  };
}

using SetFlag = void (FirebaseAppHostApi::*)(const std::string&, bool, FirebaseAppHostApi::Result);

// Handler of the two operations that take [app_name, enabled].
RequestHandler SetFlagHandler(FirebaseAppHostApi* api, SetFlag operation) {
  // One body serves both operations, and the member pointer selects which one is called.
  return [api, operation](flutter::EncodableValue message, const RequestReply& reply) {
    const flutter::EncodableValue* app_name = TakeArgument(message, 0, kAppNameArgNull, reply);
    // A null pointer means that the error has already been answered, so replying again here would
    // send a second reply.
    if (!app_name) return;
    // Refers into `message`, so it lasts only as long as this call. The name's type is checked
    // before the flag is looked up, which decides the error reported when both are bad.
    const std::string& app_name_arg = GetOrThrow<std::string>(*app_name);
    const flutter::EncodableValue* enabled = TakeArgument(message, 1, kEnabledArgNull, reply);
    if (!enabled) return;
    const bool enabled_arg = GetOrThrow<bool>(*enabled);
    (api->*operation)(app_name_arg, enabled_arg, ReplyWithOutcome(reply));
  };
}

RequestHandler DeleteHandler(FirebaseAppHostApi* api) {
  return [api](flutter::EncodableValue message, const RequestReply& reply) {
    const flutter::EncodableValue* app_name = TakeArgument(message, 0, kAppNameArgNull, reply);
    if (!app_name) return;
    api->Delete(GetOrThrow<std::string>(*app_name), ReplyWithOutcome(reply));
  };
}

}  // namespace

void FirebaseAppHostApi::AttachChannels(flutter::BinaryMessenger* messenger,
                                        FirebaseAppHostApi* api) {
  AttachChannels(messenger, api, "");
}

void FirebaseAppHostApi::AttachChannels(flutter::BinaryMessenger* messenger,
                                        FirebaseAppHostApi* api,
                                        const std::string& channel_suffix) {
  // A null handler removes the registration, so detaching needs the same suffix that was used to
  // attach.
  AttachChannel(
      messenger, ChannelName(kSetAutomaticDataCollectionEnabledChannel, channel_suffix),
      api ? SetFlagHandler(api, &FirebaseAppHostApi::SetAutomaticDataCollectionEnabled) : nullptr);
  AttachChannel(
      messenger, ChannelName(kSetAutomaticResourceManagementEnabledChannel, channel_suffix),
      api ? SetFlagHandler(api, &FirebaseAppHostApi::SetAutomaticResourceManagementEnabled)
          : nullptr);
  AttachChannel(messenger, ChannelName(kDeleteChannel, channel_suffix),
                api ? DeleteHandler(api) : nullptr);
}

}  // namespace firebase_core_windows
