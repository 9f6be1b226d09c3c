/*
 * Passes each message to the other thread as a task that holds its own copy of the channel name
 * and the bytes. Whatever awaits an answer sits in a table: live_handles_ and platform_replies_
 * under mutex_, as several threads use them, app_responses_ without a lock on the UI thread alone.
 * Answering takes the entry out first, so a second answer or a shut-down sweep finds nothing to
 * call. Callbacks run with mutex_ released, since they may call back into the router.
 */
#include "engine/message_router.h"

#include <utility>

// A message of the module awaiting the native side's answer.
struct FlutterDesktopMessageResponseHandle {
  TavrolinAppReplyCallback reply;  // None when the module wants no answer.
  void* user_data;
  uint64_t trace_id;  // 0 without a trace.
};

// A message of the native side awaiting the module's answer.
struct TavrolinAppResponse {
  uint64_t reply_id;  // 0 when the native side wants no answer.
  uint64_t trace_id;  // 0 without a trace.
};

namespace engine {
namespace {

// The message whose delivery callback runs on this thread, if any. Kept per thread rather than
// in the router: a callback may shut the engine down, which destroys the router before the
// callback returns.
struct Delivery {
  const FlutterDesktopMessageResponseHandle* handle = nullptr;
  MessageBytes* bytes = nullptr;
};
thread_local Delivery current_delivery;

}  // namespace

MessageRouter::MessageRouter(FlutterDesktopMessengerRef messenger, TaskRunner* platform_runner,
                             ChannelTrace* trace)
    : messenger_(messenger),
      platform_runner_(platform_runner),
      trace_(trace),
      buffers_(MessageBuffers::Create()) {
  // The constructor runs on the platform thread; detached, the checker takes the first thread that
  // calls the module side instead.
  ui_thread_.Detach();
}

// Defined here because the tables own handle and response structs that are complete only in this
// file. Entries left in them are freed without calling their callbacks, so the shut-down calls
// must come first.
MessageRouter::~MessageRouter() = default;

void MessageRouter::AttachUiRunner(TaskRunner* ui_runner) {
  tavrolin::MutexLock lock(mutex_);
  ui_runner_ = ui_runner;
}

// The handler is looked up when a message is delivered, not when it is sent, so a change also
// applies to messages already queued.
void MessageRouter::SetPlatformHandler(const char* channel, FlutterDesktopMessageCallback callback,
                                       void* user_data) {
  platform_thread_.Check();
  if (callback == nullptr) {
    platform_handlers_.erase(channel);
  } else {
    platform_handlers_[channel] = PlatformHandler{callback, user_data};
  }
}

bool MessageRouter::SendToApp(const char* channel, const uint8_t* message, size_t message_size,
                              FlutterDesktopBinaryReply reply, void* user_data) {
  uint64_t reply_id = 0;
  TaskRunner* ui_runner;
  {
    tavrolin::MutexLock lock(mutex_);
    ui_runner = ui_runner_;
    if (ui_runner == nullptr) return false;
    if (reply != nullptr) {
      // Entered before the post, as the answer may be back before PostTask returns. Ids start at
      // 1, so 0 can mean no answer wanted.
      reply_id = next_reply_id_++;
      platform_replies_.emplace(reply_id, PlatformReply{reply, user_data});
    }
  }
  const uint64_t trace_id = trace_ == nullptr ? 0
                                              : trace_->Begin(ChannelTrace::Direction::kToApp,
                                                              channel, message, message_size);
  const bool posted = ui_runner->PostTask(
      [this, channel = std::string(channel), bytes = buffers_->Copy(message, message_size),
       reply_id, trace_id] { DeliverToApp(channel, bytes, reply_id, trace_id); });
  if (reply_id == 0) return posted;
  if (!posted) {
    // A false return means the reply is never called, so its entry must not stay for
    // AnswerRemainingSends to find.
    tavrolin::MutexLock lock(mutex_);
    platform_replies_.erase(reply_id);
    return false;
  }
  platform_runner_->ExpectTask();
  return true;
}

// Lookup and removal happen under one lock, and ShutDownUiSide empties the table under the same
// one, so each handle goes either to one answer or to the shut-down.
std::optional<MessageRouter::AnsweredMessage> MessageRouter::TakeAnswered(
    const FlutterDesktopMessageResponseHandle* handle) {
  std::unique_ptr<FlutterDesktopMessageResponseHandle> answered;
  TaskRunner* ui_runner;
  {
    tavrolin::MutexLock lock(mutex_);
    auto it = live_handles_.find(handle);
    if (it == live_handles_.end()) return std::nullopt;
    answered = std::move(it->second);
    live_handles_.erase(it);
    ui_runner = ui_runner_;
  }
  return AnsweredMessage{AppReply{answered->reply, answered->user_data, ui_runner},
                         answered->trace_id};
}

void MessageRouter::PostAppReply(const AppReply& reply, MessageBytes bytes) {
  // Returning here destroys `bytes`, which hands an adopted buffer back to its sender.
  if (reply.callback == nullptr) return;
  reply.ui_runner->PostTask([reply, bytes = std::move(bytes)] {
    reply.callback(bytes.data(), bytes.size(), reply.user_data);
  });
}

void MessageRouter::RespondToApp(const FlutterDesktopMessageResponseHandle* handle,
                                 const uint8_t* data, size_t data_size) {
  const std::optional<AnsweredMessage> answered = TakeAnswered(handle);
  if (!answered) return;
  if (answered->reply.callback != nullptr) {
    PostAppReply(answered->reply, buffers_->Copy(data, data_size));
  }
  // Traced once the answer is on its way, so that tracing does not delay it.
  if (trace_ != nullptr) trace_->Answer(answered->trace_id, data, data_size);
}

void MessageRouter::RespondToApp(const FlutterDesktopMessageResponseHandle* handle,
                                 MessageBytes bytes) {
  const std::optional<AnsweredMessage> answered = TakeAnswered(handle);
  if (!answered) return;
  // Traced first: the bytes go with the answer.
  if (trace_ != nullptr) trace_->Answer(answered->trace_id, bytes.data(), bytes.size());
  PostAppReply(answered->reply, std::move(bytes));
}

void MessageRouter::DeliverToPlatform(const std::string& channel, Bytes& message,
                                      FlutterDesktopMessageResponseHandle* handle) {
  platform_thread_.Check();
  // The handle stays in live_handles_, so ShutDownUiSide still gives the module its empty answer.
  if (!delivering_) return;
  auto it = platform_handlers_.find(channel);
  if (it == platform_handlers_.end()) {
    // Needed even when the module wants no answer: it is what frees the handle.
    RespondToApp(handle, nullptr, 0);
    return;
  }
  // Copied: the callback may change the table.
  const PlatformHandler handler = it->second;
  const FlutterDesktopMessage record{sizeof(FlutterDesktopMessage), channel.c_str(), message.data(),
                                     message.size(), handle};
  // A callback may run a message loop that delivers another message: the outer one is current
  // again once the inner callback returns.
  const Delivery outer = std::exchange(current_delivery, Delivery{handle, &message});
  handler.callback(messenger_, &record, handler.user_data);
  // The callback may have destroyed the router, so from here on only locals and the thread's own
  // record may be touched, no member.
  current_delivery = outer;
}

void MessageRouter::ReleaseDeliveredMessage(const FlutterDesktopMessageResponseHandle* handle) {
  platform_thread_.Check();
  // Outside a delivery both fields are none, so a null handle passes the first test and is stopped
  // by the second. During a nested delivery the outer message's handle does not match.
  if (current_delivery.handle != handle || current_delivery.bytes == nullptr) return;
  std::exchange(current_delivery.bytes, nullptr)->Free();
}

bool MessageRouter::SendToPlatform(const char* channel, const uint8_t* message, size_t message_size,
                                   TavrolinAppReplyCallback reply, void* user_data) {
  ui_thread_.Check();
  // A handle entered after ShutDownUiSide has emptied the table would never be answered.
  if (!ui_side_open_) return false;
  const uint64_t trace_id = trace_ == nullptr ? 0
                                              : trace_->Begin(ChannelTrace::Direction::kToPlatform,
                                                              channel, message, message_size);
  auto owned = std::make_unique<FlutterDesktopMessageResponseHandle>(
      FlutterDesktopMessageResponseHandle{reply, user_data, trace_id});
  FlutterDesktopMessageResponseHandle* handle = owned.get();
  TaskRunner* ui_runner;
  {
    tavrolin::MutexLock lock(mutex_);
    // Every message gets a handle, wanted answer or not; once posted, it lives until it is
    // answered or the UI side shuts down. It is entered before the post because the platform
    // thread may answer before PostTask returns.
    live_handles_.emplace(handle, std::move(owned));
    ui_runner = ui_runner_;
  }
  const bool posted = platform_runner_->PostTask(
      [this, channel = std::string(channel), bytes = buffers_->Copy(message, message_size),
       handle]() mutable { DeliverToPlatform(channel, bytes, handle); });
  if (!posted) {
    tavrolin::MutexLock lock(mutex_);
    live_handles_.erase(handle);
    return false;
  }
  if (reply != nullptr && ui_runner != nullptr) ui_runner->ExpectTask();
  return true;
}

void MessageRouter::SetAppHandler(const char* channel, TavrolinAppMessageHandler handler,
                                  void* user_data) {
  ui_thread_.Check();
  if (handler == nullptr) {
    app_handlers_.erase(channel);
  } else {
    app_handlers_[channel] = AppHandler{handler, user_data};
  }
}

void MessageRouter::DeliverToApp(const std::string& channel, const Bytes& message,
                                 uint64_t reply_id, uint64_t trace_id) {
  ui_thread_.Check();
  auto owned = std::make_unique<TavrolinAppResponse>(TavrolinAppResponse{reply_id, trace_id});
  TavrolinAppResponse* response = owned.get();
  // Entered even when no answer is wanted or no handler exists, so that RespondToPlatform can
  // treat all cases alike; the module may answer during the handler call or later.
  app_responses_.emplace(response, std::move(owned));
  auto it = app_handlers_.find(channel);
  if (it == app_handlers_.end()) {
    RespondToPlatform(response, nullptr, 0);
    return;
  }
  const AppHandler handler = it->second;
  handler.handler(channel.c_str(), message.data(), message.size(), response, handler.user_data);
}

void MessageRouter::RespondToPlatform(TavrolinAppResponse* response, const uint8_t* data,
                                      size_t data_size) {
  ui_thread_.Check();
  auto it = app_responses_.find(response);
  if (it == app_responses_.end()) return;
  // Read before the erase, which frees the response.
  const uint64_t reply_id = it->second->reply_id;
  const uint64_t trace_id = it->second->trace_id;
  app_responses_.erase(it);
  if (reply_id != 0) {
    platform_runner_->PostTask([this, reply_id, bytes = buffers_->Copy(data, data_size)] {
      AnswerPlatformSend(reply_id, bytes);
    });
  }
  // Traced once the answer is on its way, so that tracing does not delay it.
  if (trace_ != nullptr) trace_->Answer(trace_id, data, data_size);
}

// Runs regardless of delivering_, so an answer queued before shut-down still reaches its sender.
// If AnswerRemainingSends came first, the id is gone and nothing is called twice.
void MessageRouter::AnswerPlatformSend(uint64_t reply_id, const Bytes& reply) {
  PlatformReply answered;
  {
    tavrolin::MutexLock lock(mutex_);
    auto it = platform_replies_.find(reply_id);
    if (it == platform_replies_.end()) return;
    answered = it->second;
    platform_replies_.erase(it);
  }
  answered.callback(reply.data(), reply.size(), answered.user_data);
}

void MessageRouter::StopDelivering() {
  platform_thread_.Check();
  delivering_ = false;
}

void MessageRouter::ShutDownUiSide() {
  ui_thread_.Check();
  // Closed before the callbacks below run, so one that sends again is refused instead of adding a
  // handle nobody would answer.
  ui_side_open_ = false;
  std::unordered_map<const FlutterDesktopMessageResponseHandle*,
                     std::unique_ptr<FlutterDesktopMessageResponseHandle>>
      unanswered;
  {
    tavrolin::MutexLock lock(mutex_);
    unanswered.swap(live_handles_);
  }
  for (const auto& entry : unanswered) {
    if (entry.second->reply != nullptr) entry.second->reply(nullptr, 0, entry.second->user_data);
  }
  app_handlers_.clear();
  // Dropped without an answer here: the native sends behind them are still in platform_replies_
  // for AnswerRemainingSends.
  app_responses_.clear();
}

void MessageRouter::AnswerRemainingSends() {
  std::map<uint64_t, PlatformReply> unanswered;
  {
    tavrolin::MutexLock lock(mutex_);
    unanswered.swap(platform_replies_);
  }
  // Ids rise with each send that wants a reply and the map is ordered, so the replies go out in
  // the order of the sends.
  for (const auto& entry : unanswered) {
    entry.second.callback(nullptr, 0, entry.second.user_data);
  }
}

}  // namespace engine
