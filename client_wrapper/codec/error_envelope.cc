/*
 * Builds the envelope as an ordinary list value and reads it back by checking that list's shape,
 * so the byte layout is left entirely to the standard codec.
 */
#include "client_wrapper/codec/error_envelope.h"

#include <utility>
#include <variant>

#include "client_wrapper/codec/standard_message_codec.h"

namespace flutter {

EncodableValue ErrorEnvelopeValue(std::string code, std::string message, EncodableValue details) {
  return EncodableValue(EncodableList{EncodableValue(std::move(code)),
                                      EncodableValue(std::move(message)), std::move(details)});
}

std::vector<uint8_t> EncodeErrorEnvelope(std::string code, std::string message,
                                         EncodableValue details) {
  // A custom value in `details` does not fail the encode: the serializer writes null in its place
  // and reports an error line.
  return *StandardMessageCodec::GetInstance().EncodeMessage(
      ErrorEnvelopeValue(std::move(code), std::move(message), std::move(details)));
}

std::optional<ErrorEnvelope> ReadErrorEnvelope(const EncodableValue& value) {
  const auto* list = std::get_if<EncodableList>(&value);
  // The size test must precede the indexing below.
  if (list == nullptr || list->size() != 3) return std::nullopt;
  const auto* code = std::get_if<std::string>(&(*list)[0]);
  const auto* message = std::get_if<std::string>(&(*list)[1]);
  if (code == nullptr || message == nullptr) return std::nullopt;
  // Copies all three parts, so the result may outlive `value`.
  return ErrorEnvelope{*code, *message, (*list)[2]};
}

}  // namespace flutter
