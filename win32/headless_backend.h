#ifndef WIN32_HEADLESS_BACKEND_H_
#define WIN32_HEADLESS_BACKEND_H_

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/mutex.h"
#include "win32/headless_inspection.h"
#include "win32/message_queue.h"

namespace win32 {

struct WindowClass {
  ATOM atom = 0;
  std::wstring name;
  WNDPROC proc = nullptr;
  UINT style = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  int window_count = 0;
};

// Everything known about one window. Nothing is drawn: this is the whole window, with a record
// of what GDI painted into it.
struct Window {
  HWND handle = nullptr;
  ATOM class_atom = 0;
  WNDPROC proc = nullptr;
  LONG_PTR user_data = 0;
  DWORD style = 0;  // WS_VISIBLE in it is the window's own visibility.
  DWORD ex_style = 0;
  std::wstring title;
  // Outer rectangle, in the parent's client coordinates (screen coordinates without a parent).
  // Headless windows have no frame: the client area is the whole rectangle.
  RECT rect{};
  HWND parent = nullptr;
  bool message_only = false;
  HMENU menu = nullptr;
  HINSTANCE instance = nullptr;
  DWORD thread_id = 0;
  bool destroying = false;
  // What calls without a visible effect headless left (win32/headless_inspection.h).
  bool dark_title_bar = false;
  bool non_client_dpi_scaling = false;
  UINT last_default_message = WM_NULL;
  // Whether the window waits for WM_PAINT (InvalidateRect until BeginPaint), and what it got.
  bool needs_paint = false;
  WindowPainting painting;
};

// The state of the headless window system: window classes, windows, focus, and the threads with
// their message queues. One process-wide instance, never destroyed. Thread-safe: every member
// function takes the backend's lock, and none calls a window procedure.
class HeadlessBackend {
 public:
  static HeadlessBackend& Instance();

  // The calling thread's id, given on its first call (never 0).
  DWORD CurrentThreadId();
  // The calling thread's queue, made on first use; closed, and the thread's windows removed,
  // when the thread ends.
  MessageQueue& CurrentQueue();
  // The queue of a live thread, or none.
  std::shared_ptr<MessageQueue> QueueOfThread(DWORD thread_id);

  // Adds a class; 0 when the name is taken (ERROR_CLASS_ALREADY_EXISTS).
  ATOM AddClass(const WNDCLASSEXW& description);
  // Removes a class by name or atom; false (and the reason in the last error) when unknown or
  // still used by windows.
  bool RemoveClass(LPCWSTR name_or_atom);
  // Copies the class with that name or atom; false when unknown.
  bool FindClass(LPCWSTR name_or_atom, WindowClass* found);

  // Adds a window (its handle is assigned) and returns its handle.
  HWND AddWindow(Window window);
  // Forgets a window; its handle is never used again.
  void RemoveWindow(HWND handle) TAVROLIN_EXCLUDES(mutex_);
  // Copies the window's state; false when the handle is not a live window.
  bool GetWindow(HWND handle, Window* window);
  // Runs `change` on the live window under the lock; false when the handle is not live.
  template <typename Change>
  bool UpdateWindow(HWND handle, Change change) {
    tavrolin::WriterMutexLock lock(mutex_);
    auto it = windows_.find(handle);
    if (it == windows_.end()) return false;
    change(it->second);
    return true;
  }
  // The live children of `parent`, oldest first.
  std::vector<HWND> ChildrenOf(HWND parent);
  // The live top-level windows that are not message-only, oldest first: those a broadcast and
  // a monitor change reach.
  std::vector<HWND> TopLevelWindows();
  // A window of `thread_id` that needs painting, can be seen (it and its ancestors visible, none
  // message-only) and takes WM_PAINT through `filter`; none when there is no such window.
  HWND WindowToPaint(DWORD thread_id, const MessageFilter& filter);

  HWND focus();
  // Sets the focus window and returns the previous one.
  HWND ExchangeFocus(HWND focus);

 private:
  struct ThreadRecord;

  HeadlessBackend() = default;
  // The calling thread's record, registered on first use.
  ThreadRecord& CurrentThread() TAVROLIN_EXCLUDES(mutex_);
  void ForgetThread(DWORD thread_id) TAVROLIN_EXCLUDES(mutex_);
  // Whether the window can be seen.
  bool IsShownLocked(const Window& window) const TAVROLIN_REQUIRES_SHARED(mutex_);

  // Readers (every message on its way) share the lock; changes take it alone.
  tavrolin::SharedMutex mutex_;
  std::map<DWORD, std::shared_ptr<MessageQueue>> queues_ TAVROLIN_GUARDED_BY(mutex_);
  DWORD next_thread_id_ TAVROLIN_GUARDED_BY(mutex_) = 1;
  std::vector<WindowClass> classes_ TAVROLIN_GUARDED_BY(mutex_);
  ATOM next_atom_ TAVROLIN_GUARDED_BY(mutex_) = 0xC000;
  std::map<HWND, Window> windows_ TAVROLIN_GUARDED_BY(mutex_);
  uintptr_t next_window_ TAVROLIN_GUARDED_BY(mutex_) = 0x10000;
  HWND focus_ TAVROLIN_GUARDED_BY(mutex_) = nullptr;
};

}  // namespace win32

#endif  // WIN32_HEADLESS_BACKEND_H_
