#include "client_wrapper/objects/binary_messenger_impl.h"

#include <atomic>
#include <iostream>
#include <memory>
#include <utility>

namespace flutter {
namespace {

// Holds the engine messenger's lock for one scope. A lock call that returns none is not undone.
class ScopedMessengerLock {
 public:
  explicit ScopedMessengerLock(FlutterDesktopMessengerRef messenger)
      : locked_(FlutterDesktopMessengerLock(messenger)) {}
  ~ScopedMessengerLock() {
    if (locked_ != nullptr) FlutterDesktopMessengerUnlock(locked_);
  }

  ScopedMessengerLock(const ScopedMessengerLock&) = delete;
  ScopedMessengerLock& operator=(const ScopedMessengerLock&) = delete;

 private:
  FlutterDesktopMessengerRef locked_;
};

// The answer to one incoming message, shared by every copy of its BinaryReply. It holds a
// counted reference to the engine messenger, so a reply kept past the engine's shut-down stays
// safe to call. The response handle is taken by the first answer from any copy: the engine frees
// it once used, so it must never reach the engine twice.
class PendingResponse {
 public:
  PendingResponse(FlutterDesktopMessengerRef messenger,
                  const FlutterDesktopMessageResponseHandle* handle)
      : messenger_(FlutterDesktopMessengerAddRef(messenger)), handle_(handle) {}
  ~PendingResponse() { FlutterDesktopMessengerRelease(messenger_); }

  PendingResponse(const PendingResponse&) = delete;
  PendingResponse& operator=(const PendingResponse&) = delete;

  // Any thread. Runs under the engine messenger's lock; drops the answer silently once the
  // engine has gone.
  void Respond(const uint8_t* reply, size_t reply_size) {
    ScopedMessengerLock lock(messenger_);
    if (!FlutterDesktopMessengerIsAvailable(messenger_)) return;
    const FlutterDesktopMessageResponseHandle* handle = handle_.exchange(nullptr);
    if (handle == nullptr) {
      std::cerr << "Error: Response can be set only once. Ignoring duplicate response."
                << std::endl;
      return;
    }
    FlutterDesktopMessengerSendResponse(messenger_, handle, reply, reply_size);
  }

 private:
  FlutterDesktopMessengerRef messenger_;
  std::atomic<const FlutterDesktopMessageResponseHandle*> handle_;
};

// The engine's delivery callback; |user_data| is the address of the channel's stored handler.
// The handler runs from a copy, so it may replace or remove its own registration.
void DeliverMessage(FlutterDesktopMessengerRef messenger, const FlutterDesktopMessage* message,
                    void* user_data) {
  auto pending = std::make_shared<PendingResponse>(messenger, message->response_handle);
  BinaryReply reply = [pending](const uint8_t* bytes, size_t size) {
    pending->Respond(bytes, size);
  };
  const BinaryMessageHandler handler = *static_cast<const BinaryMessageHandler*>(user_data);
  handler(message->message, message->message_size, std::move(reply));
}

// The engine's reply callback for Send; |user_data| is a heap copy of the caller's reply, used
// once and freed.
void ForwardReply(const uint8_t* reply, size_t reply_size, void* user_data) {
  std::unique_ptr<BinaryReply> callback(static_cast<BinaryReply*>(user_data));
  (*callback)(reply, reply_size);
}

}  // namespace

BinaryMessengerImpl::BinaryMessengerImpl(FlutterDesktopMessengerRef messenger)
    : messenger_(messenger) {}

BinaryMessengerImpl::~BinaryMessengerImpl() = default;

void BinaryMessengerImpl::Send(const std::string& channel, const uint8_t* message,
                               size_t message_size, BinaryReply reply) const {
  platform_thread_.Check();
  if (!reply) {
    FlutterDesktopMessengerSend(messenger_, channel.c_str(), message, message_size);
    return;
  }
  auto callback = std::make_unique<BinaryReply>(std::move(reply));
  if (FlutterDesktopMessengerSendWithReply(messenger_, channel.c_str(), message, message_size,
                                           ForwardReply, callback.get())) {
    callback.release();  // The engine hands it back to ForwardReply exactly once.
  }
}

void BinaryMessengerImpl::SetMessageHandler(const std::string& channel,
                                            BinaryMessageHandler handler) {
  platform_thread_.Check();
  if (!handler) {
    handlers_.erase(channel);
    FlutterDesktopMessengerSetCallback(messenger_, channel.c_str(), nullptr, nullptr);
    return;
  }
  BinaryMessageHandler& stored = handlers_[channel];
  stored = std::move(handler);
  FlutterDesktopMessengerSetCallback(messenger_, channel.c_str(), DeliverMessage, &stored);
}

}  // namespace flutter
