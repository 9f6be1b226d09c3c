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

// The engine's functions beyond its C interface that the replies of handlers use; each null when
// the engine lacks it.
struct ResponseFunctions {
  decltype(&FlutterDesktopMessengerSendResponseTakingBuffer) send_taking_buffer = nullptr;
  decltype(&FlutterDesktopMessengerReleaseMessage) release_message = nullptr;
};

// Answers through `reply` with `bytes`, handed over. A reply of a BinaryMessengerImpl's handler
// gives the buffer to the engine, which frees it once the answer is delivered, so that a large
// answer is not copied (the engine copies it when it cannot take it over); any other reply is
// called with the bytes. Any thread, as the reply.
void ReplyTakingBuffer(const BinaryReply& reply, std::vector<uint8_t> bytes);

// Lets the engine free the bytes of the message that `reply` answers before its handler returns,
// when `reply` is a BinaryMessengerImpl handler's, it is not answered yet and the engine can: for
// a handler that has read all it needs of them (decoded a large message into values of its own).
// The handler must not read the message's bytes afterwards. Platform thread, from the handler.
void ReleaseIncomingMessage(const BinaryReply& reply);

// The BinaryMessenger over an engine messenger.
//
// Platform thread only (the creating thread; debug builds stop on a call from another); no lock
// is taken. The replies handed to handlers may be called from any thread and stay safe to call
// after the engine has gone (the answer is then dropped).
class BinaryMessengerImpl : public BinaryMessenger {
 public:
  // |messenger| is borrowed: it is neither owned nor reference-counted by this object, and must
  // outlive every delivery to it. The replies of its handlers use |functions|, by default the
  // loaded engine's (engine_extensions.h): without send_taking_buffer answers handed over
  // (ReplyTakingBuffer) are copied by FlutterDesktopMessengerSendResponse, without
  // release_message ReleaseIncomingMessage does nothing.
  explicit BinaryMessengerImpl(FlutterDesktopMessengerRef messenger);
  BinaryMessengerImpl(FlutterDesktopMessengerRef messenger, ResponseFunctions functions);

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
    ResponseFunctions functions;
  };

 private:
  FlutterDesktopMessengerRef messenger_;
  const ResponseFunctions functions_;
  tavrolin::ThreadChecker platform_thread_;

  // Channel name to registration. A std::map keeps each registration at a fixed address while
  // its entry exists; that address is the engine callback's context.
  std::map<std::string, Registration> handlers_ TAVROLIN_GUARDED_BY(platform_thread_);
};

}  // namespace flutter

#endif  // CLIENT_WRAPPER_OBJECTS_BINARY_MESSENGER_IMPL_H_
