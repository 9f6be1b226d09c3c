// The engine's C interface: the messenger.

#include <flutter_messenger.h>

#include "engine/message_router.h"
#include "engine/messenger.h"

// A null reply makes SendToApp use reply id 0, so an answer from the module goes no further.
bool FlutterDesktopMessengerSend(FlutterDesktopMessengerRef messenger, const char* channel,
                                 const uint8_t* message, size_t message_size) {
  return FlutterDesktopMessengerSendWithReply(messenger, channel, message, message_size, nullptr,
                                              nullptr);
}

bool FlutterDesktopMessengerSendWithReply(FlutterDesktopMessengerRef messenger, const char* channel,
                                          const uint8_t* message, size_t message_size,
                                          FlutterDesktopBinaryReply reply, void* user_data) {
  if (messenger == nullptr || channel == nullptr) return false;
  // Stays false after Detach, when the lambda does not run. The result of WithRouter would not do:
  // it is true for an attached router even if SendToApp refused the message.
  bool sent = false;
  messenger->WithRouter([&](engine::MessageRouter& router) {
    sent = router.SendToApp(channel, message, message_size, reply, user_data);
  });
  return sent;
}

void FlutterDesktopMessengerSendResponse(FlutterDesktopMessengerRef messenger,
                                         const FlutterDesktopMessageResponseHandle* handle,
                                         const uint8_t* data, size_t data_length) {
  if (messenger == nullptr || handle == nullptr) return;
  // RespondToApp only queues the answer, so no reply callback of the module runs while
  // router_mutex_ is held.
  messenger->WithRouter(
      [&](engine::MessageRouter& router) { router.RespondToApp(handle, data, data_length); });
}

void FlutterDesktopMessengerSetCallback(FlutterDesktopMessengerRef messenger, const char* channel,
                                        FlutterDesktopMessageCallback callback, void* user_data) {
  if (messenger == nullptr || channel == nullptr) return;
  messenger->WithRouter([&](engine::MessageRouter& router) {
    // A null callback removes the channel's handler. The table is read at delivery, so messages
    // already queued meet the handler set by then.
    router.SetPlatformHandler(channel, callback, user_data);
  });
}

FlutterDesktopMessengerRef FlutterDesktopMessengerAddRef(FlutterDesktopMessengerRef messenger) {
  if (messenger != nullptr) messenger->AddRef();
  return messenger;
}

void FlutterDesktopMessengerRelease(FlutterDesktopMessengerRef messenger) {
  if (messenger != nullptr) messenger->Release();
}

// Without the lock a true answer may be outdated at once, as Detach can run right after. Under
// FlutterDesktopMessengerLock it holds until the unlock.
bool FlutterDesktopMessengerIsAvailable(FlutterDesktopMessengerRef messenger) {
  return messenger != nullptr && messenger->IsAvailable();
}

// The lock is held from one call of the C interface to the other, which the analysis cannot follow.
FlutterDesktopMessengerRef FlutterDesktopMessengerLock(FlutterDesktopMessengerRef messenger)
    TAVROLIN_NO_THREAD_SAFETY_ANALYSIS {
  // This is not the mutex WithRouter takes, so the holder can send and respond without blocking on
  // itself.
  if (messenger != nullptr) messenger->Lock();
  return messenger;
}

void FlutterDesktopMessengerUnlock(FlutterDesktopMessengerRef messenger)
    TAVROLIN_NO_THREAD_SAFETY_ANALYSIS {
  if (messenger != nullptr) messenger->Unlock();
}
