#ifndef CLIENT_WRAPPER_OBJECTS_BINARY_MESSENGER_H_
#define CLIENT_WRAPPER_OBJECTS_BINARY_MESSENGER_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace flutter {

// Answers one incoming message, or receives the answer to a sent message. Called with the reply
// bytes (may be null) and their count.
using BinaryReply = std::function<void(const uint8_t* reply, size_t reply_size)>;

// Handles one incoming message on a channel. The handler may keep copies of |reply| and answer
// later, from any thread; every message should be answered exactly once.
using BinaryMessageHandler =
    std::function<void(const uint8_t* message, size_t message_size, BinaryReply reply)>;

// Byte messages between the application's code and the native side, on named channels.
//
// Registration, removal and delivery happen on the platform thread; implementations take no lock
// of their own. Failures are reported as error lines (client_wrapper/codec/error_lines.h), never
// thrown.
class BinaryMessenger {
 public:
  virtual ~BinaryMessenger() = default;

  BinaryMessenger(const BinaryMessenger&) = delete;
  BinaryMessenger& operator=(const BinaryMessenger&) = delete;

  // Sends |message| on |channel|. When |reply| is not empty it is called once with the answer,
  // unless the engine refuses the message, in which case it is dropped without being called.
  virtual void Send(const std::string& channel, const uint8_t* message, size_t message_size,
                    BinaryReply reply = nullptr) const = 0;

  // Routes every later message on |channel| to |handler|, replacing an earlier handler. An empty
  // |handler| removes the channel's registration.
  virtual void SetMessageHandler(const std::string& channel, BinaryMessageHandler handler) = 0;

 protected:
  BinaryMessenger() = default;
};

}  // namespace flutter

#endif  // CLIENT_WRAPPER_OBJECTS_BINARY_MESSENGER_H_
