#include "client_wrapper/objects/binary_messenger_impl.h"

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include "client_wrapper/codec/error_lines.h"
#include "client_wrapper/objects/engine_extensions.h"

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
                  const FlutterDesktopMessageResponseHandle* handle, ResponseFunctions functions)
      : messenger_(FlutterDesktopMessengerAddRef(messenger)),
        handle_(handle),
        functions_(functions) {}
  ~PendingResponse() { FlutterDesktopMessengerRelease(messenger_); }

  PendingResponse(const PendingResponse&) = delete;
  PendingResponse& operator=(const PendingResponse&) = delete;

  // Any thread. Runs under the engine messenger's lock; drops the answer silently once the
  // engine has gone.
  void Respond(const uint8_t* reply, size_t reply_size) {
    Answer([&](const FlutterDesktopMessageResponseHandle* handle) {
      FlutterDesktopMessengerSendResponse(messenger_, handle, reply, reply_size);
    });
  }

  // The same, handing the buffer over to the engine when it can take it.
  void RespondTakingBuffer(std::vector<uint8_t> reply) {
    if (functions_.send_taking_buffer == nullptr) {
      Respond(reply.data(), reply.size());
      return;
    }
    Answer([&](const FlutterDesktopMessageResponseHandle* handle) {
      auto* owned = new std::vector<uint8_t>(std::move(reply));
      functions_.send_taking_buffer(messenger_, handle, owned->data(), owned->size(), FreeBuffer,
                                    owned);
    });
  }

  // Platform thread, from the message's handler: the engine is running and delivering it.
  void ReleaseMessage() {
    const FlutterDesktopMessageResponseHandle* handle = handle_.load();
    if (handle != nullptr && functions_.release_message != nullptr) {
      functions_.release_message(messenger_, handle);
    }
  }

 private:
  static void FreeBuffer(void* buffer) { delete static_cast<std::vector<uint8_t>*>(buffer); }

  // Calls `send` with the response handle, under the messenger's lock, when the engine runs and
  // the handle is unused.
  template <typename Send>
  void Answer(const Send& send) {
    ScopedMessengerLock lock(messenger_);
    if (!FlutterDesktopMessengerIsAvailable(messenger_)) return;
    const FlutterDesktopMessageResponseHandle* handle = handle_.exchange(nullptr);
    if (handle == nullptr) {
      WriteErrorLine("Error: Response can be set only once. Ignoring duplicate response.");
      return;
    }
    send(handle);
  }

  FlutterDesktopMessengerRef messenger_;
  std::atomic<const FlutterDesktopMessageResponseHandle*> handle_;
  const ResponseFunctions functions_;
};

// The BinaryReply of one incoming message; ReplyTakingBuffer and ReleaseIncomingMessage find it
// in the reply.
class EngineReply {
 public:
  explicit EngineReply(std::shared_ptr<PendingResponse> pending) : pending_(std::move(pending)) {}

  void operator()(const uint8_t* bytes, size_t size) const { pending_->Respond(bytes, size); }
  void TakeOver(std::vector<uint8_t> bytes) const {
    pending_->RespondTakingBuffer(std::move(bytes));
  }
  void ReleaseMessage() const { pending_->ReleaseMessage(); }

 private:
  std::shared_ptr<PendingResponse> pending_;
};

// The engine's delivery callback; |user_data| is the address of the channel's registration.
// The handler runs from a copy, so it may replace or remove its own registration.
void DeliverMessage(FlutterDesktopMessengerRef messenger, const FlutterDesktopMessage* message,
                    void* user_data) {
  const auto& registration = *static_cast<const BinaryMessengerImpl::Registration*>(user_data);
  BinaryReply reply(EngineReply(std::make_shared<PendingResponse>(
      messenger, message->response_handle, registration.functions)));
  const BinaryMessageHandler handler = registration.handler;
  handler(message->message, message->message_size, std::move(reply));
}

// The engine's reply callback for Send; |user_data| is a heap copy of the caller's reply, used
// once and freed.
void ForwardReply(const uint8_t* reply, size_t reply_size, void* user_data) {
  std::unique_ptr<BinaryReply> callback(static_cast<BinaryReply*>(user_data));
  (*callback)(reply, reply_size);
}

}  // namespace

void ReplyTakingBuffer(const BinaryReply& reply, std::vector<uint8_t> bytes) {
  if (const auto* engine_reply = reply.target<EngineReply>()) {
    engine_reply->TakeOver(std::move(bytes));
    return;
  }
  reply(bytes.data(), bytes.size());
}

void ReleaseIncomingMessage(const BinaryReply& reply) {
  if (const auto* engine_reply = reply.target<EngineReply>()) engine_reply->ReleaseMessage();
}

BinaryMessengerImpl::BinaryMessengerImpl(FlutterDesktopMessengerRef messenger)
    : BinaryMessengerImpl(messenger,
                          ResponseFunctions{GetEngineExtensions().send_response_taking_buffer,
                                            GetEngineExtensions().release_message}) {}

BinaryMessengerImpl::BinaryMessengerImpl(FlutterDesktopMessengerRef messenger,
                                         ResponseFunctions functions)
    : messenger_(messenger), functions_(functions) {}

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
  Registration& stored = handlers_[channel];
  stored = Registration{std::move(handler), functions_};
  FlutterDesktopMessengerSetCallback(messenger_, channel.c_str(), DeliverMessage, &stored);
}

}  // namespace flutter
