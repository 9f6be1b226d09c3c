#ifndef CLIENT_WRAPPER_OBJECTS_BINARY_MESSENGER_IMPL_H_
#define CLIENT_WRAPPER_OBJECTS_BINARY_MESSENGER_IMPL_H_

#include <flutter_messenger.h>
#include <flutter_windows_extensions.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/thread_checker.h"
#include "client_wrapper/objects/binary_messenger.h"

namespace flutter {

// The engine function that takes over an answer's buffer; null when the engine lacks it.
using SendResponseTakingBuffer = decltype(&FlutterDesktopMessengerSendResponseTakingBuffer);

// Answers through `reply` with `bytes`, handed over. A reply of a BinaryMessengerImpl's handler
// gives the buffer to the engine, which frees it once the answer is delivered, so that a large
// answer is not copied (the engine copies it when it cannot take it over); any other reply is
// called with the bytes. Any thread, as the reply.
void ReplyTakingBuffer(const BinaryReply& reply, std::vector<uint8_t> bytes);

// The BinaryMessenger over an engine messenger.
//
// Platform thread only (the creating thread; debug builds stop on a call from another); no lock
// is taken. The replies handed to handlers may be called from any thread and stay safe to call
// after the engine has gone (the answer is then dropped).
class BinaryMessengerImpl : public BinaryMessenger {
 public:
  // |messenger| is borrowed: it is neither owned nor reference-counted by this object, and must
  // outlive every delivery to it. Answers handed over (ReplyTakingBuffer) go to the engine
  // through |send_taking_buffer|, or are copied by FlutterDesktopMessengerSendResponse when it is
  // null; by default the loaded engine's function (engine_extensions.h).
  explicit BinaryMessengerImpl(FlutterDesktopMessengerRef messenger);
  BinaryMessengerImpl(FlutterDesktopMessengerRef messenger,
                      SendResponseTakingBuffer send_taking_buffer);

  // Frees the handlers without unregistering them from the engine: destroy this object only
  // once the engine has stopped delivering to it.
  ~BinaryMessengerImpl() override;

  void Send(const std::string& channel, const uint8_t* message, size_t message_size,
            BinaryReply reply) const override;
  void SetMessageHandler(const std::string& channel, BinaryMessageHandler handler) override;

  // A channel's handler, with what its replies answer through: the context of the engine's
  // delivery callback.
  struct Registration {
    BinaryMessageHandler handler;
    SendResponseTakingBuffer send_taking_buffer;
  };

 private:
  FlutterDesktopMessengerRef messenger_;
  SendResponseTakingBuffer send_taking_buffer_;
  tavrolin::ThreadChecker platform_thread_;

  // Channel name to registration. A std::map keeps each registration at a fixed address while
  // its entry exists; that address is the engine callback's context.
  std::map<std::string, Registration> handlers_ TAVROLIN_GUARDED_BY(platform_thread_);
};

}  // namespace flutter

#endif  // CLIENT_WRAPPER_OBJECTS_BINARY_MESSENGER_IMPL_H_
