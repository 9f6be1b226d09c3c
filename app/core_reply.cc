#include "app/core_reply.h"

#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

#include "client_wrapper/codec/error_envelope.h"
#include "firebase_core_plugin/messages/pigeon_internal_codec_serializer.h"

namespace sample_app {
namespace {

CoreReply FromEnvelope(const flutter::EncodableValue& value) {
  CoreReply read;
  const auto* list = std::get_if<flutter::EncodableList>(&value);
  if (list == nullptr) return read;
  if (list->size() == 1) {
    read.kind = CoreReply::Kind::kResult;
    read.result = (*list)[0];
    return read;
  }
  std::optional<flutter::ErrorEnvelope> error = flutter::ReadErrorEnvelope(value);
  if (!error) return read;
  read.kind = CoreReply::Kind::kError;
  read.code = std::move(error->code);
  read.message = std::move(error->message);
  read.details = std::move(error->details);
  return read;
}

}  // namespace

CoreReply ReadCoreReply(const uint8_t* reply, size_t size) {
  if (size == 0) return CoreReply{CoreReply::Kind::kNone, "", "", {}, {}};
  try {
    std::unique_ptr<flutter::EncodableValue> value =
        firebase_core_windows::PluginChannelCodec().DecodeMessage(reply, size);
    if (value != nullptr) return FromEnvelope(*value);
  } catch (const std::exception&) {
    // Not decodable: unreadable.
  }
  return CoreReply();
}

}  // namespace sample_app
