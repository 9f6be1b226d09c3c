#include "app/reply_text.h"

#include <exception>
#include <memory>
#include <string>

#include "firebase_core_plugin/pigeon_internal_codec_serializer.h"
#include "tools/core_record_text.h"
#include "tools/message_text.h"

namespace sample_app {
namespace {

// The error line for an error envelope; empty for any other value.
std::string ErrorLine(const flutter::EncodableValue& value) {
  const auto* list = std::get_if<flutter::EncodableList>(&value);
  if (list == nullptr || list->size() != 3) return "";
  const auto* code = std::get_if<std::string>(&(*list)[0]);
  const auto* message = std::get_if<std::string>(&(*list)[1]);
  if (code == nullptr || message == nullptr) return "";
  std::string line = "error: " + *code + ": " + *message;
  if (!(*list)[2].IsNull()) {
    line += ", details: " + codec_text::Format((*list)[2], codec_text::CoreRecordForms());
  }
  return line;
}

}  // namespace

std::string SendLine(const std::string& channel, const uint8_t* message, size_t size) {
  return "send " + channel + ": " + codec_text::MessageText(message, size);
}

std::string ReplyLine(const std::string& channel, const uint8_t* reply, size_t size) {
  if (size == 0) return "no reply: nothing handles " + channel;
  try {
    const std::string error =
        ErrorLine(*firebase_core_windows::PluginChannelCodec().DecodeMessage(reply, size));
    if (!error.empty()) return error;
  } catch (const std::exception&) {
    // Not an envelope; MessageText says what it is.
  }
  return "reply: " + codec_text::MessageText(reply, size);
}

}  // namespace sample_app
