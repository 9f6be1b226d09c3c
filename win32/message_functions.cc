// Message queues: posting, sending, getting and dispatching messages.

#include <windows.h>

#include <chrono>
#include <memory>
#include <utility>

#include "win32/headless_backend.h"
#include "win32/message_queue.h"
#include "win32/window_procedure.h"

using win32::HeadlessBackend;
using win32::MessageQueue;
using win32::Window;

namespace {

DWORD TickCount() {
  auto since_start = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<DWORD>(
      std::chrono::duration_cast<std::chrono::milliseconds>(since_start).count());
}

// The time is stamped when the message is made: for a posted message that is when it was posted,
// not when it is taken. Fields not set here stay zero.
MSG MakeMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  MSG msg{};
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = wparam;
  msg.lParam = lparam;
  msg.time = TickCount();
  return msg;
}

// Runs every message other threads have sent to this thread's windows.
void DispatchSentMessages(MessageQueue& queue) {
  // Each message leaves the queue before its procedure runs. That procedure may call SendMessageW
  // and so re-enter this loop, which then goes on with the next message and does not run the same
  // one twice.
  while (std::shared_ptr<win32::SentMessage> sent = queue.TakeSent()) {
    const MSG& msg = sent->msg;
    win32::CompleteSentMessage(
        sent.get(), win32::CallWindowProcedure(msg.hwnd, msg.message, msg.wParam, msg.lParam));
  }
}

// The next message for the calling thread: a posted one (WM_QUIT last), else WM_PAINT for a window
// that needs painting. WM_PAINT stays until BeginPaint validates the window, so `remove` does
// not apply to it.
bool TakeMessage(MessageQueue& queue, const win32::MessageFilter& filter, bool remove, MSG* msg) {
  if (queue.Take(filter, remove, msg)) return true;
  HeadlessBackend& backend = HeadlessBackend::Instance();
  HWND to_paint = backend.WindowToPaint(backend.CurrentThreadId(), filter);
  if (to_paint == nullptr) return false;
  *msg = MakeMessage(to_paint, WM_PAINT, 0, 0);
  return true;
}

// Null and -1 are filter values, not windows, so they pass without a lookup.
bool IsWindowFilterValid(HWND hwnd) {
  Window window;
  return hwnd == nullptr || hwnd == reinterpret_cast<HWND>(-1) ||
         HeadlessBackend::Instance().GetWindow(hwnd, &window);
}

}  // namespace

extern "C" {

BOOL WINAPI GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  // BOOL is an int, so -1 counts as true: a loop has to test for a result above 0, not just for
  // nonzero.
  if (lpMsg == nullptr || !IsWindowFilterValid(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  MessageQueue& queue = HeadlessBackend::Instance().CurrentQueue();
  const win32::MessageFilter filter{hWnd, wMsgFilterMin, wMsgFilterMax};
  for (;;) {
    // The epoch is read before the queue is checked. Read after the checks, it would already
    // include a message that came in between, and Wait could sleep although that message is there.
    const uint32_t epoch = queue.signal().epoch();
    DispatchSentMessages(queue);
    // For WM_QUIT the result is 0, but *lpMsg is filled in all the same, with the exit code in
    // wParam.
    if (TakeMessage(queue, filter, /*remove=*/true, lpMsg)) return lpMsg->message != WM_QUIT;
    queue.signal().Wait(epoch);
  }
}

BOOL WINAPI PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                         UINT wRemoveMsg) {
  if (lpMsg == nullptr) return FALSE;
  MessageQueue& queue = HeadlessBackend::Instance().CurrentQueue();
  // Sent messages run on every peek, even with PM_NOREMOVE, and the filter does not apply to them.
  // A window procedure can therefore run although the peek returns FALSE.
  DispatchSentMessages(queue);
  const win32::MessageFilter filter{hWnd, wMsgFilterMin, wMsgFilterMax};
  return TakeMessage(queue, filter, (wRemoveMsg & PM_REMOVE) != 0, lpMsg);
}

BOOL WINAPI PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  HeadlessBackend& backend = HeadlessBackend::Instance();
  if (hWnd == HWND_BROADCAST) {
    // Each window gets its own post; single failures do not change the result.
    for (HWND window : backend.TopLevelWindows()) PostMessageW(window, Msg, wParam, lParam);
    return TRUE;
  }
  // Without a window this is a thread message to the caller's own queue.
  if (hWnd == nullptr)
    return backend.CurrentQueue().Post(MakeMessage(nullptr, Msg, wParam, lParam));
  Window window;
  // The shared pointer keeps the queue alive if its thread ends after the lookup; Post then
  // returns false.
  std::shared_ptr<MessageQueue> queue;
  if (backend.GetWindow(hWnd, &window)) queue = backend.QueueOfThread(window.thread_id);
  if (queue == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return queue->Post(MakeMessage(hWnd, Msg, wParam, lParam));
}

BOOL WINAPI PostThreadMessageW(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<MessageQueue> queue = HeadlessBackend::Instance().QueueOfThread(idThread);
  if (queue == nullptr || !queue->Post(MakeMessage(nullptr, Msg, wParam, lParam))) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  return TRUE;
}

LRESULT WINAPI SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  HeadlessBackend& backend = HeadlessBackend::Instance();
  if (hWnd == HWND_BROADCAST) {
    for (HWND window : backend.TopLevelWindows()) SendMessageW(window, Msg, wParam, lParam);
    return TRUE;
  }
  Window window;
  if (!backend.GetWindow(hWnd, &window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // The owner's own call runs at once, ahead of any posted messages still waiting.
  if (window.thread_id == backend.CurrentThreadId()) {
    return win32::CallWindowProcedure(hWnd, Msg, wParam, lParam);
  }
  // Another thread's window: its thread runs the procedure in its next message call while this
  // one waits, running what is sent to it meanwhile.
  auto sent = std::make_shared<win32::SentMessage>();
  sent->msg = MakeMessage(hWnd, Msg, wParam, lParam);
  // Set before Send, because the other thread may complete the message, and wake this queue, as
  // soon as it is queued.
  sent->sender = backend.QueueOfThread(backend.CurrentThreadId());
  std::shared_ptr<MessageQueue> queue = backend.QueueOfThread(window.thread_id);
  if (queue == nullptr || !queue->Send(sent)) return 0;
  MessageQueue& own = *sent->sender;
  for (;;) {
    const uint32_t epoch = own.signal().epoch();
    DispatchSentMessages(own);
    // The acquire load comes first so that the result, written before done turned true, is visible
    // here.
    if (sent->done.load(std::memory_order_acquire)) return sent->result;
    own.signal().Wait(epoch);
  }
}

BOOL WINAPI TranslateMessage(const MSG* /*lpMsg*/) {
  // Headless windows receive no keyboard input, so there is never a character to make.
  return FALSE;
}

LRESULT WINAPI DispatchMessageW(const MSG* lpMsg) {
  // Thread messages have no window and so no procedure; a loop that wants them must look at them
  // before dispatching.
  if (lpMsg == nullptr || lpMsg->hwnd == nullptr) return 0;
  return win32::CallWindowProcedure(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

void WINAPI PostQuitMessage(int nExitCode) {
  HeadlessBackend::Instance().CurrentQueue().PostQuit(nExitCode);
}

int WINAPI MessageBoxW(HWND /*hWnd*/, LPCWSTR /*lpText*/, LPCWSTR /*lpCaption*/, UINT /*uType*/) {
  return IDOK;
}

}  // extern "C"
