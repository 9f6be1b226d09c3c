/*
 * Holds what is waiting for one thread and wakes that thread when something arrives. Post, Send
 * and PostQuit change the state under the mutex and notify after releasing it, so the woken thread
 * does not run into a held lock. Take and TakeSent never wait; callers loop around them with the
 * signal.
 */
#include "win32/message_queue.h"

#include <algorithm>
#include <utility>

namespace win32 {

bool MessageFilter::Accepts(const MSG& msg) const {
  if (window == reinterpret_cast<HWND>(-1)) {
    if (msg.hwnd != nullptr) return false;
  } else if (window != nullptr && msg.hwnd != window) {
    return false;
  }
  if (min == 0 && max == 0) return true;
  return msg.message >= min && msg.message <= max;
}

bool MessageQueue::Post(const MSG& msg) {
  {
    tavrolin::MutexLock lock(mutex_);
    if (closed_) return false;
    posted_.push_back(msg);
  }
  signal_.Notify();
  return true;
}

bool MessageQueue::Send(std::shared_ptr<SentMessage> sent) {
  {
    tavrolin::MutexLock lock(mutex_);
    if (closed_) return false;
    sent_.push_back(std::move(sent));
  }
  signal_.Notify();
  return true;
}

void MessageQueue::PostQuit(int exit_code) {
  {
    tavrolin::MutexLock lock(mutex_);
    quit_requested_ = true;
    quit_code_ = exit_code;
  }
  signal_.Notify();
}

std::shared_ptr<SentMessage> MessageQueue::TakeSent() {
  tavrolin::MutexLock lock(mutex_);
  if (sent_.empty()) return nullptr;
  std::shared_ptr<SentMessage> sent = std::move(sent_.front());
  sent_.pop_front();
  return sent;
}

bool MessageQueue::Take(const MessageFilter& filter, bool remove, MSG* msg) {
  tavrolin::MutexLock lock(mutex_);
  auto it = std::find_if(posted_.begin(), posted_.end(),
                         [&filter](const MSG& m) { return filter.Accepts(m); });
  if (it != posted_.end()) {
    *msg = *it;
    if (remove) posted_.erase(it);
    return true;
  }
  // The filter is not applied to the quit request, so a caller asking for one window still gets
  // WM_QUIT.
  if (!quit_requested_) return false;
  *msg = MSG{};
  msg->message = WM_QUIT;
  msg->wParam = static_cast<WPARAM>(quit_code_);
  if (remove) quit_requested_ = false;
  return true;
}

void MessageQueue::Close() {
  // Swapped out so that completing, which notifies other threads' queues, happens without this
  // mutex held.
  std::deque<std::shared_ptr<SentMessage>> abandoned;
  {
    tavrolin::MutexLock lock(mutex_);
    closed_ = true;
    posted_.clear();
    abandoned.swap(sent_);
  }
  for (const auto& sent : abandoned) CompleteSentMessage(sent.get(), 0);
}

void CompleteSentMessage(SentMessage* sent, LRESULT result) {
  // The order matters: the result first, then the flag that publishes it, then the wake-up that
  // makes the sender look.
  sent->result = result;
  sent->done.store(true, std::memory_order_release);
  sent->sender->signal().Notify();
}

}  // namespace win32
