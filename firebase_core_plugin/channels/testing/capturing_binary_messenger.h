// CapturingBinaryMessenger: a messenger for tests that keeps the handlers registered on it and
// delivers messages to them by hand, collecting every reply.
//
// Single-threaded; replies made later (after Deliver returns) are collected as well.
#ifndef FIREBASE_CORE_PLUGIN_CHANNELS_TESTING_CAPTURING_BINARY_MESSENGER_H_
#define FIREBASE_CORE_PLUGIN_CHANNELS_TESTING_CAPTURING_BINARY_MESSENGER_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client_wrapper/codec/encodable_value.h"
#include "client_wrapper/objects/binary_messenger.h"

namespace firebase_core_windows::testing {

class CapturingBinaryMessenger : public flutter::BinaryMessenger {
 public:
  using Replies = std::vector<std::vector<uint8_t>>;

  CapturingBinaryMessenger() = default;

  // Nothing in the plugin sends; a sent message is dropped.
  void Send(const std::string& channel, const uint8_t* message, size_t message_size,
            flutter::BinaryReply reply) const override;
  void SetMessageHandler(const std::string& channel,
                         flutter::BinaryMessageHandler handler) override;

  // Names of the channels that have a handler, in name order.
  std::vector<std::string> channels() const;
  // How many times SetMessageHandler was called, with or without a handler.
  int registration_count() const { return registration_count_; }

  // Hands `size` bytes to the channel's handler. The returned list grows with every reply to
  // this message, including replies made after the call. Null when the channel has no handler.
  std::shared_ptr<const Replies> Deliver(const std::string& channel, const uint8_t* message,
                                         size_t size);

  // Encodes `message` with the plugin's codec, delivers it and returns the replies made by the
  // time the handler returns. Empty when the channel has no handler.
  Replies Call(const std::string& channel, const flutter::EncodableValue& message);

 private:
  std::map<std::string, flutter::BinaryMessageHandler> handlers_;
  int registration_count_ = 0;
};

// What Call returns for a message answered once with `reply`: its encoding with the plugin's codec.
CapturingBinaryMessenger::Replies OneReply(const flutter::EncodableValue& reply);

// A list value, for writing requests and expected envelopes inline.
flutter::EncodableValue List(flutter::EncodableList elements);

}  // namespace firebase_core_windows::testing

#endif  // FIREBASE_CORE_PLUGIN_CHANNELS_TESTING_CAPTURING_BINARY_MESSENGER_H_
