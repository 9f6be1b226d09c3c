// The reply envelopes of the plugin's channels.
//
// Every reply is a list: one element (the result, null for operations without one) on success;
// three elements on error. Pure functions; any thread.
#ifndef FIREBASE_CORE_PLUGIN_CHANNELS_REPLY_ENVELOPE_H_
#define FIREBASE_CORE_PLUGIN_CHANNELS_REPLY_ENVELOPE_H_

#include <exception>
#include <string>

#include "client_wrapper/codec/encodable_value.h"
#include "firebase_core_plugin/channels/flutter_error.h"

namespace firebase_core_windows {

// [result]
flutter::EncodableValue SuccessReply(flutter::EncodableValue result);

// [code, message, details] of `error`.
flutter::EncodableValue ErrorReply(const FlutterError& error);

// [text, "Error", null]: the text stands in the code position.
flutter::EncodableValue ErrorReply(const std::string& text);

// The reply text for a standard exception. A bad variant access and a bad any_cast get their
// fixed texts, whoever raised them, since the standard libraries word them differently; every
// other exception keeps its own text.
std::string ExceptionText(const std::exception& exception);

}  // namespace firebase_core_windows

#endif  // FIREBASE_CORE_PLUGIN_CHANNELS_REPLY_ENVELOPE_H_
