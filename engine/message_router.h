#ifndef ENGINE_MESSAGE_ROUTER_H_
#define ENGINE_MESSAGE_ROUTER_H_

#include <flutter_messenger.h>
#include <tavrolin_app_module.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "base/mutex.h"
#include "base/thread_checker.h"
#include "engine/channel_trace.h"
#include "engine/message_buffers.h"
#include "engine/task_runner.h"

namespace engine {

// Carries channel messages between the native side (platform thread) and the application
// module (UI thread), and routes each answer back to its sender exactly once.
//
// Messages from the module are delivered to the native side's channel callback on the platform
// thread; the callback answers through a response handle, from any thread, and the module's
// reply callback runs on the UI thread. Messages from the native side go the other way, with the
// native reply callback run on the platform thread. A channel without a handler answers empty.
// A send that wants an answer tells the task runner the answer will come to
// (TaskRunner::ExpectTask), so that the sending thread spins for it rather than sleep.
//
// Shut-down, after the messenger is detached (no outside caller reaches the router any more):
// StopDelivering, then ShutDownUiSide as the UI thread's last task, then (once the platform
// tasks queued so far have run) AnswerRemainingSends. Every reply callback accepted by a send is
// called exactly once, with no bytes when the message was never answered.
//
// Each message and answer is copied once, into a buffer of the router's (message_buffers.h),
// and handed to its receiver as a view of that buffer for the duration of the call. An answer of
// the native side may be handed over instead of copied, and a native delivery callback may free
// its message before it returns (ReleaseDeliveredMessage).
//
// With a trace, every message and its answer are recorded in it (channel_trace.h).
class MessageRouter {
 public:
  // `trace` may be none; when given it must outlive the router.
  MessageRouter(FlutterDesktopMessengerRef messenger, TaskRunner* platform_runner,
                ChannelTrace* trace);
  ~MessageRouter();

  MessageRouter(const MessageRouter&) = delete;
  MessageRouter& operator=(const MessageRouter&) = delete;

  // Connects the UI thread; until then sends to the module are refused. Platform thread.
  void AttachUiRunner(TaskRunner* ui_runner) TAVROLIN_EXCLUDES(mutex_);

  // Native side. Platform thread.
  void SetPlatformHandler(const char* channel, FlutterDesktopMessageCallback callback,
                          void* user_data);
  // Native side. Any thread. False when the module cannot receive the message.
  bool SendToApp(const char* channel, const uint8_t* message, size_t message_size,
                 FlutterDesktopBinaryReply reply, void* user_data) TAVROLIN_EXCLUDES(mutex_);
  // Native side. Any thread. Unknown or used handles are ignored.
  void RespondToApp(const FlutterDesktopMessageResponseHandle* handle, const uint8_t* data,
                    size_t data_size) TAVROLIN_EXCLUDES(mutex_);
  // The same with the answer's bytes handed over (MessageBytes::Adopt), not copied: they are
  // released once the module's reply callback has returned, or at once when nobody takes them.
  void RespondToApp(const FlutterDesktopMessageResponseHandle* handle, MessageBytes reply)
      TAVROLIN_EXCLUDES(mutex_);

  // Native side. Platform thread, from a delivery callback: frees the bytes of the message
  // `handle` identifies when its callback is the one running; nothing otherwise.
  void ReleaseDeliveredMessage(const FlutterDesktopMessageResponseHandle* handle);

  // Module side. UI thread.
  bool SendToPlatform(const char* channel, const uint8_t* message, size_t message_size,
                      TavrolinAppReplyCallback reply, void* user_data) TAVROLIN_EXCLUDES(mutex_);
  void SetAppHandler(const char* channel, TavrolinAppMessageHandler handler, void* user_data);
  void RespondToPlatform(TavrolinAppResponse* response, const uint8_t* data, size_t data_size);

  // Platform thread: messages still queued for the native side are dropped from now on.
  void StopDelivering();
  // UI thread, last task: the module's unanswered sends get empty replies; later sends from
  // the module are refused; its handlers and unanswered responses are dropped.
  void ShutDownUiSide() TAVROLIN_EXCLUDES(mutex_);
  // Platform thread, after the UI thread ended: unanswered sends of the native side get empty
  // replies.
  void AnswerRemainingSends() TAVROLIN_EXCLUDES(mutex_);

 private:
  using Bytes = MessageBytes;
  struct PlatformHandler {
    FlutterDesktopMessageCallback callback;
    void* user_data;
  };
  struct PlatformReply {
    FlutterDesktopBinaryReply callback;
    void* user_data;
  };
  struct AppHandler {
    TavrolinAppMessageHandler handler;
    void* user_data;
  };

  // Where an answer of the native side goes.
  struct AppReply {
    TavrolinAppReplyCallback callback;
    void* user_data;
    TaskRunner* ui_runner;
  };

  // A message of the module that the native side answers: where the answer goes (no callback
  // when the module wants none) and its trace id.
  struct AnsweredMessage {
    AppReply reply;
    uint64_t trace_id;
  };

  // Takes `handle` out of the live ones; none when the handle is unknown or used.
  std::optional<AnsweredMessage> TakeAnswered(const FlutterDesktopMessageResponseHandle* handle)
      TAVROLIN_EXCLUDES(mutex_);
  // Hands `bytes` to the module's reply callback on the UI thread, if it has one.
  static void PostAppReply(const AppReply& reply, MessageBytes bytes);
  void DeliverToPlatform(const std::string& channel, Bytes& message,
                         FlutterDesktopMessageResponseHandle* handle) TAVROLIN_EXCLUDES(mutex_);
  void DeliverToApp(const std::string& channel, const Bytes& message, uint64_t reply_id,
                    uint64_t trace_id) TAVROLIN_EXCLUDES(mutex_);
  void AnswerPlatformSend(uint64_t reply_id, const Bytes& reply) TAVROLIN_EXCLUDES(mutex_);

  FlutterDesktopMessengerRef const messenger_;
  TaskRunner* const platform_runner_;
  ChannelTrace* const trace_;
  // Shared with the messages in flight, which may outlive the router. Thread-safe.
  const std::shared_ptr<MessageBuffers> buffers_;

  // The thread that made the router.
  tavrolin::ThreadChecker platform_thread_;
  std::map<std::string, PlatformHandler> platform_handlers_ TAVROLIN_GUARDED_BY(platform_thread_);
  bool delivering_ TAVROLIN_GUARDED_BY(platform_thread_) = true;

  // The first thread that calls a function of the module side.
  tavrolin::ThreadChecker ui_thread_;
  std::map<std::string, AppHandler> app_handlers_ TAVROLIN_GUARDED_BY(ui_thread_);
  std::unordered_map<TavrolinAppResponse*, std::unique_ptr<TavrolinAppResponse>> app_responses_
      TAVROLIN_GUARDED_BY(ui_thread_);
  bool ui_side_open_ TAVROLIN_GUARDED_BY(ui_thread_) = true;

  tavrolin::Mutex mutex_;
  TaskRunner* ui_runner_ TAVROLIN_GUARDED_BY(mutex_) = nullptr;
  // Messages of the module that await an answer from the native side.
  std::unordered_map<const FlutterDesktopMessageResponseHandle*,
                     std::unique_ptr<FlutterDesktopMessageResponseHandle>>
      live_handles_ TAVROLIN_GUARDED_BY(mutex_);
  // Reply callbacks of the native side that await the module's answer, by id (never 0).
  std::map<uint64_t, PlatformReply> platform_replies_ TAVROLIN_GUARDED_BY(mutex_);
  uint64_t next_reply_id_ TAVROLIN_GUARDED_BY(mutex_) = 1;
};

}  // namespace engine

#endif  // ENGINE_MESSAGE_ROUTER_H_
