/*
 * Stands in for the engine's messenger by keeping handlers in a map and running them
 * synchronously. Call encodes a value and passes it to Deliver, which looks up the handler and
 * gives it a reply callback that appends to a shared list. Registration has to come before
 * delivery.
 */
#include "firebase_core_plugin/channels/testing/capturing_binary_messenger.h"

#include <utility>

#include "firebase_core_plugin/messages/pigeon_internal_codec_serializer.h"

namespace firebase_core_windows::testing {

void CapturingBinaryMessenger::Send(const std::string&, const uint8_t*, size_t,
                                    flutter::BinaryReply) const {}

void CapturingBinaryMessenger::SetMessageHandler(const std::string& channel,
                                                 flutter::BinaryMessageHandler handler) {
  ++registration_count_;
  if (handler) {
    handlers_[channel] = std::move(handler);
  } else {
    handlers_.erase(channel);
  }
}

std::vector<std::string> CapturingBinaryMessenger::channels() const {
  std::vector<std::string> names;
  for (const auto& entry : handlers_) names.push_back(entry.first);
  return names;
}

std::shared_ptr<const CapturingBinaryMessenger::Replies> CapturingBinaryMessenger::Deliver(
    const std::string& channel, const uint8_t* message, size_t size) {
  const auto handler = handlers_.find(channel);
  if (handler == handlers_.end()) return nullptr;
  // Shared with the reply callback, so an answer made after this function returns still has a list
  // to append to.
  auto replies = std::make_shared<Replies>();
  handler->second(message, size, [replies](const uint8_t* bytes, size_t count) {
    // Copied because the bytes belong to the caller, which may free them once the reply returns.
    replies->emplace_back(bytes, bytes + count);
  });
  return replies;
}

CapturingBinaryMessenger::Replies CapturingBinaryMessenger::Call(
    const std::string& channel, const flutter::EncodableValue& message) {
  const auto bytes = PluginChannelCodec().EncodeMessage(message);
  const auto replies = Deliver(channel, bytes->data(), bytes->size());
  // A copy taken now, so later replies do not show up in it.
  return replies ? *replies : Replies();
}

CapturingBinaryMessenger::Replies OneReply(const flutter::EncodableValue& reply) {
  return {*PluginChannelCodec().EncodeMessage(reply)};
}

flutter::EncodableValue List(flutter::EncodableList elements) {
  return flutter::EncodableValue(std::move(elements));
}

}  // namespace firebase_core_windows::testing
