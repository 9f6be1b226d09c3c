// What the plugin's host interfaces share in attaching to their channels and taking a request
// apart: channel names, registration with the plugin's codec, and argument taking.
//
// Everything here runs on the platform thread that delivers channel messages.
#ifndef FIREBASE_CORE_PLUGIN_CHANNELS_HOST_API_CHANNEL_H_
#define FIREBASE_CORE_PLUGIN_CHANNELS_HOST_API_CHANNEL_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "client_wrapper/codec/encodable_value.h"
#include "client_wrapper/objects/binary_messenger.h"

namespace firebase_core_windows {

// Reply texts for null arguments.
inline constexpr const char* kAppNameArgNull = "app_name_arg unexpectedly null.";
inline constexpr const char* kInitializeAppRequestArgNull =
    "initialize_app_request_arg unexpectedly null.";
inline constexpr const char* kEnabledArgNull = "enabled_arg unexpectedly null.";

// `base`, followed by "." and `suffix` when `suffix` is not empty.
std::string ChannelName(std::string_view base, std::string_view suffix);

// Answers one request with a value. The value is taken whole and freed once encoded, before the
// encoded bytes go to the messenger, which takes them over (flutter::ReplyTakingBuffer): a large
// reply is held once, as its encoded bytes, from then on.
using RequestReply = std::function<void(flutter::EncodableValue reply)>;
// Handles one decoded request, which it owns, so that it may move arguments out of it. `reply`
// may be copied and called later, from any thread.
using RequestHandler =
    std::function<void(flutter::EncodableValue message, const RequestReply& reply)>;

// Registers `handler` on the channel `name` of `messenger` with the plugin's codec; an empty
// `handler` removes the registration. A message the codec cannot decode is answered at once with
// an empty reply, after the line "Unable to decode message on channel <name>". A standard exception
// raised while a message is decoded or handled is answered with its error reply (texts as
// ExceptionText gives them); one raised after the message was answered is written to the standard
// error stream instead. Answers go to the messenger's reply unchanged, which refuses a second one
// with its duplicate-response line. `messenger` is borrowed and must outlive the registration.
void AttachChannel(flutter::BinaryMessenger* messenger, const std::string& name,
                   const RequestHandler& handler);

// The argument at `position` of the request list `message`. A null argument is answered at once
// with the error reply of `null_text` and yields null. Throws BadVariantAccess when `message`
// is not a list and InvalidVectorSubscript when the position is missing (checked_access.h).
flutter::EncodableValue* TakeArgument(flutter::EncodableValue& message, size_t position,
                                      const std::string& null_text, const RequestReply& reply);

}  // namespace firebase_core_windows

#endif  // FIREBASE_CORE_PLUGIN_CHANNELS_HOST_API_CHANNEL_H_
