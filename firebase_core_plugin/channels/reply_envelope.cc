#include "firebase_core_plugin/channels/reply_envelope.h"

#include <any>
#include <utility>
#include <variant>

#include "client_wrapper/codec/error_envelope.h"
#include "firebase_core_plugin/messages/checked_access.h"

namespace firebase_core_windows {

flutter::EncodableValue SuccessReply(flutter::EncodableValue result) {
  flutter::EncodableList envelope;
  envelope.push_back(std::move(result));
  return flutter::EncodableValue(std::move(envelope));
}

flutter::EncodableValue ErrorReply(const FlutterError& error) {
  return flutter::ErrorEnvelopeValue(error.code(), error.message(), error.details());
}

flutter::EncodableValue ErrorReply(const std::string& text) {
  return ErrorReply(FlutterError(text, "Error"));
}

std::string ExceptionText(const std::exception& exception) {
  // The cast also matches derived types. The returned string copies the text before the temporary
  // is destroyed.
  if (dynamic_cast<const std::bad_variant_access*>(&exception)) return BadVariantAccess().what();
  if (dynamic_cast<const std::bad_any_cast*>(&exception))
    return flutter::BadCustomValueCast().what();
  return exception.what();
}

}  // namespace firebase_core_windows
