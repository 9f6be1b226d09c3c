/*
 * Keeps the tables behind the headless windows: registered classes, live windows, the focus handle
 * and one message queue per thread, all under a single reader-writer lock. A thread enters the
 * tables on its first request for its id or queue, and its thread-local record takes it out again
 * when the thread ends. Lookups hand back copies or shared pointers, so callers work on them after
 * the lock is released. Windows point to their class by atom, and each class counts its windows so
 * that it cannot be removed under them.
 */
#include "win32/headless_backend.h"

#include <utility>

#include "win32/text_case.h"

namespace win32 {
namespace {

// Atoms travel in the pointer argument itself: 0xC001 is an atom, while 0x10000 and above is read
// as the address of a name.
bool IsAtom(LPCWSTR name_or_atom) { return reinterpret_cast<uintptr_t>(name_or_atom) < 0x10000; }

// Class names compare without regard to case, as on Windows.
bool Matches(const WindowClass& window_class, LPCWSTR name_or_atom) {
  if (IsAtom(name_or_atom)) {
    return window_class.atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name_or_atom));
  }
  return SameTextIgnoringCase(window_class.name, name_or_atom);
}

}  // namespace

// Ties a thread to its id and queue; the queue closes when the thread ends.
struct HeadlessBackend::ThreadRecord {
  DWORD id = 0;
  std::shared_ptr<MessageQueue> queue;

  ~ThreadRecord() {
    // An id of 0 means registration never finished, so the queue may be null and the backend has
    // no entry to drop.
    if (id == 0) return;
    queue->Close();
    HeadlessBackend::Instance().ForgetThread(id);
  }
};

HeadlessBackend& HeadlessBackend::Instance() {
  // The heap object has no destructor run at exit, so a thread record that ends late still finds a
  // usable lock and maps.
  static HeadlessBackend* const instance = new HeadlessBackend();
  return *instance;
}

HeadlessBackend::ThreadRecord& HeadlessBackend::CurrentThread() {
  thread_local ThreadRecord record;
  // The record belongs to this thread alone, so the check needs no lock; only the first call takes
  // it, to draw an id and publish the queue.
  if (record.id == 0) {
    record.queue = std::make_shared<MessageQueue>();
    tavrolin::WriterMutexLock lock(mutex_);
    record.id = next_thread_id_++;
    queues_[record.id] = record.queue;
  }
  return record;
}

DWORD HeadlessBackend::CurrentThreadId() { return CurrentThread().id; }

MessageQueue& HeadlessBackend::CurrentQueue() { return *CurrentThread().queue; }

// The shared pointer keeps the queue alive for the caller even if its thread ends meanwhile; the
// caller then holds a closed queue.
std::shared_ptr<MessageQueue> HeadlessBackend::QueueOfThread(DWORD thread_id) {
  tavrolin::ReaderMutexLock lock(mutex_);
  auto it = queues_.find(thread_id);
  return it == queues_.end() ? nullptr : it->second;
}

void HeadlessBackend::ForgetThread(DWORD thread_id) {
  // Handles are gathered first because RemoveWindow takes the lock itself and erases from the map
  // being walked.
  std::vector<HWND> orphans;
  {
    tavrolin::WriterMutexLock lock(mutex_);
    queues_.erase(thread_id);
    for (const auto& entry : windows_) {
      if (entry.second.thread_id == thread_id) orphans.push_back(entry.first);
    }
  }
  // As on Windows, a thread's windows end with it; nobody is left to receive their messages.
  for (HWND orphan : orphans) RemoveWindow(orphan);
}

ATOM HeadlessBackend::AddClass(const WNDCLASSEXW& description) {
  tavrolin::WriterMutexLock lock(mutex_);
  for (const WindowClass& existing : classes_) {
    if (SameTextIgnoringCase(existing.name, description.lpszClassName)) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  }
  WindowClass added;
  added.atom = next_atom_++;
  added.name = description.lpszClassName;
  added.proc = description.lpfnWndProc;
  added.style = description.style;
  added.instance = description.hInstance;
  added.icon = description.hIcon;
  added.cursor = description.hCursor;
  added.background = description.hbrBackground;
  classes_.push_back(std::move(added));
  return classes_.back().atom;
}

bool HeadlessBackend::RemoveClass(LPCWSTR name_or_atom) {
  tavrolin::WriterMutexLock lock(mutex_);
  for (auto it = classes_.begin(); it != classes_.end(); ++it) {
    if (!Matches(*it, name_or_atom)) continue;
    // Windows hold only the class atom, so erasing a class in use would leave them referring to
    // nothing.
    if (it->window_count != 0) {
      SetLastError(ERROR_CLASS_HAS_WINDOWS);
      return false;
    }
    classes_.erase(it);
    return true;
  }
  SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
  return false;
}

bool HeadlessBackend::FindClass(LPCWSTR name_or_atom, WindowClass* found) {
  tavrolin::ReaderMutexLock lock(mutex_);
  for (const WindowClass& window_class : classes_) {
    if (Matches(window_class, name_or_atom)) {
      *found = window_class;
      return true;
    }
  }
  return false;
}

HWND HeadlessBackend::AddWindow(Window window) {
  tavrolin::WriterMutexLock lock(mutex_);
  window.handle = reinterpret_cast<HWND>(next_window_);
  // Handles run 0x10000, 0x10010, 0x10020, which keeps them above HWND_BROADCAST (0xffff) and
  // makes map order creation order.
  next_window_ += 0x10;
  for (WindowClass& window_class : classes_) {
    if (window_class.atom == window.class_atom) ++window_class.window_count;
  }
  HWND handle = window.handle;
  windows_.emplace(handle, std::move(window));
  return handle;
}

void HeadlessBackend::RemoveWindow(HWND handle) {
  tavrolin::WriterMutexLock lock(mutex_);
  auto it = windows_.find(handle);
  // A second removal of the same handle stops here, so the class count drops once per window.
  if (it == windows_.end()) return;
  for (WindowClass& window_class : classes_) {
    if (window_class.atom == it->second.class_atom) --window_class.window_count;
  }
  windows_.erase(it);
  // Otherwise focus() would go on returning the removed handle.
  if (focus_ == handle) focus_ = nullptr;
}

bool HeadlessBackend::GetWindow(HWND handle, Window* window) {
  tavrolin::ReaderMutexLock lock(mutex_);
  auto it = windows_.find(handle);
  if (it == windows_.end()) return false;
  *window = it->second;
  return true;
}

std::vector<HWND> HeadlessBackend::ChildrenOf(HWND parent) {
  tavrolin::ReaderMutexLock lock(mutex_);
  std::vector<HWND> children;
  for (const auto& entry : windows_) {
    // A null parent matches every parentless window, message-only ones included, unlike
    // TopLevelWindows.
    if (entry.second.parent == parent) children.push_back(entry.first);
  }
  return children;
}

std::vector<HWND> HeadlessBackend::TopLevelWindows() {
  tavrolin::ReaderMutexLock lock(mutex_);
  std::vector<HWND> top_level;
  for (const auto& entry : windows_) {
    if (entry.second.parent == nullptr && !entry.second.message_only) {
      top_level.push_back(entry.first);
    }
  }
  return top_level;
}

HWND HeadlessBackend::WindowToPaint(DWORD thread_id, const MessageFilter& filter) {
  tavrolin::ReaderMutexLock lock(mutex_);
  for (const auto& entry : windows_) {
    const Window& window = entry.second;
    // The filter judges whole messages, so a WM_PAINT is made up for each window. Nothing is
    // marked as painted here: the same window is found again until its needs_paint is cleared.
    MSG paint{};
    paint.hwnd = window.handle;
    paint.message = WM_PAINT;
    if (window.thread_id == thread_id && window.needs_paint && filter.Accepts(paint) &&
        IsShownLocked(window)) {
      return window.handle;
    }
  }
  return nullptr;
}

bool HeadlessBackend::IsShownLocked(const Window& window) const {
  for (const Window* current = &window;;) {
    if ((current->style & WS_VISIBLE) == 0 || current->message_only) return false;
    if (current->parent == nullptr) return true;
    auto parent = windows_.find(current->parent);
    // A parent already removed hides its children, even those with WS_VISIBLE set.
    if (parent == windows_.end()) return false;
    current = &parent->second;
  }
}

HWND HeadlessBackend::focus() {
  tavrolin::ReaderMutexLock lock(mutex_);
  return focus_;
}

HWND HeadlessBackend::ExchangeFocus(HWND focus) {
  tavrolin::WriterMutexLock lock(mutex_);
  // Reading and replacing under one exclusive lock gives each caller the handle it really
  // displaced.
  return std::exchange(focus_, focus);
}

}  // namespace win32
