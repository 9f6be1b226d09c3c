#ifndef CLIENT_WRAPPER_OBJECTS_BINARY_MESSENGER_IMPL_H_
#define CLIENT_WRAPPER_OBJECTS_BINARY_MESSENGER_IMPL_H_

#include <flutter_messenger.h>

#include <map>
#include <string>

#include "base/thread_checker.h"
#include "client_wrapper/objects/binary_messenger.h"

namespace flutter {

// The BinaryMessenger over an engine messenger.
//
// Platform thread only (the creating thread; debug builds stop on a call from another); no lock
// is taken. The replies handed to handlers may be called from any
// thread and stay safe to call after the engine has gone (the answer is then dropped).
class BinaryMessengerImpl : public BinaryMessenger {
 public:
  // |messenger| is borrowed: it is neither owned nor reference-counted by this object, and must
  // outlive every delivery to it.
  explicit BinaryMessengerImpl(FlutterDesktopMessengerRef messenger);

  // Frees the handlers without unregistering them from the engine: destroy this object only
  // once the engine has stopped delivering to it.
  ~BinaryMessengerImpl() override;

  void Send(const std::string& channel, const uint8_t* message, size_t message_size,
            BinaryReply reply) const override;
  void SetMessageHandler(const std::string& channel, BinaryMessageHandler handler) override;

 private:
  FlutterDesktopMessengerRef messenger_;
  tavrolin::ThreadChecker platform_thread_;

  // Channel name to handler. A std::map keeps each handler at a fixed address while its entry
  // exists; that address is the engine callback's context.
  std::map<std::string, BinaryMessageHandler> handlers_ TAVROLIN_GUARDED_BY(platform_thread_);
};

}  // namespace flutter

#endif  // CLIENT_WRAPPER_OBJECTS_BINARY_MESSENGER_IMPL_H_
