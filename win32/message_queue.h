#ifndef WIN32_MESSAGE_QUEUE_H_
#define WIN32_MESSAGE_QUEUE_H_

#include <windows.h>

#include <atomic>
#include <deque>
#include <memory>

#include "base/mutex.h"
#include "win32/wake_signal.h"

namespace win32 {

// Which messages a GetMessageW/PeekMessageW call accepts.
struct MessageFilter {
  HWND window;  // none: any; (HWND)-1: thread messages only; else that window only
  UINT min;     // min and max both 0: any message number
  UINT max;

  bool Accepts(const MSG& msg) const;
};

class MessageQueue;

// A message sent to a window of another thread. The sender waits for `done`, running messages
// sent to its own thread meanwhile, as on Windows, so two threads sending to each other do not
// deadlock.
struct SentMessage {
  MSG msg{};
  std::shared_ptr<MessageQueue> sender;  // Woken when done turns true.
  std::atomic<bool> done{false};
  LRESULT result = 0;  // Written before done turns true.
};

// The message queue of one thread: posted messages in order, messages sent from other threads,
// and the quit request. Posting and sending work from any thread; taking is for the owner.
class MessageQueue {
 public:
  MessageQueue() = default;
  MessageQueue(const MessageQueue&) = delete;
  MessageQueue& operator=(const MessageQueue&) = delete;

  // Appends a posted message. Returns false once the owning thread has ended.
  bool Post(const MSG& msg);

  // Queues a message sent from another thread. Returns false once the owning thread has ended.
  bool Send(std::shared_ptr<SentMessage> sent);

  // Requests WM_QUIT with `exit_code`, delivered once no other accepted message is waiting.
  void PostQuit(int exit_code);

  // The oldest message sent from another thread, or none.
  std::shared_ptr<SentMessage> TakeSent();

  // Copies the first accepted posted message (WM_QUIT last) to *msg, removing it when `remove`.
  bool Take(const MessageFilter& filter, bool remove, MSG* msg);

  // Marks the owning thread ended: later posts fail and waiting senders are released.
  void Close();

  WakeSignal& signal() { return signal_; }

 private:
  WakeSignal signal_;
  tavrolin::Mutex mutex_;
  std::deque<MSG> posted_ TAVROLIN_GUARDED_BY(mutex_);
  std::deque<std::shared_ptr<SentMessage>> sent_ TAVROLIN_GUARDED_BY(mutex_);
  bool quit_requested_ TAVROLIN_GUARDED_BY(mutex_) = false;
  int quit_code_ TAVROLIN_GUARDED_BY(mutex_) = 0;
  bool closed_ TAVROLIN_GUARDED_BY(mutex_) = false;
};

// Completes a sent message with `result` and releases its sender.
void CompleteSentMessage(SentMessage* sent, LRESULT result);

}  // namespace win32

#endif  // WIN32_MESSAGE_QUEUE_H_
