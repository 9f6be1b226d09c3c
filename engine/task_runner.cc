#include "engine/task_runner.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <utility>

namespace engine {
namespace {

constexpr wchar_t kWindowClass[] = L"TavrolinEngineTaskRunner";
constexpr UINT kWakeMessage = WM_USER;

}  // namespace

TaskRunner::TaskRunner() : thread_id_(GetCurrentThreadId()) {}

std::unique_ptr<TaskRunner> TaskRunner::Create() {
  // Registered once per process and kept: runners come and go on several threads.
  static const bool registered = [] {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = &TaskRunner::WindowProc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = kWindowClass;
    return RegisterClassW(&window_class) != 0;
  }();
  if (!registered) return nullptr;
  std::unique_ptr<TaskRunner> runner(new TaskRunner());
  runner->window_ = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
  if (runner->window_ == nullptr) return nullptr;
  SetWindowLongPtrW(runner->window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(runner.get()));
  return runner;
}

TaskRunner::~TaskRunner() {
  if (destroyed_flag_ != nullptr) *destroyed_flag_ = true;
  {
    tavrolin::MutexLock lock(mutex_);
    closed_ = true;
  }
  if (window_ != nullptr) DestroyWindow(window_);
}

bool TaskRunner::PostTask(Task task) { return Enqueue(std::move(task), /*final=*/false); }

bool TaskRunner::PostFinalTask(Task task) { return Enqueue(std::move(task), /*final=*/true); }

bool TaskRunner::Enqueue(Task task, bool final) {
  bool wake;
  {
    tavrolin::MutexLock lock(mutex_);
    if (closed_) return false;
    tasks_.push_back(std::move(task));
    closed_ = final;
    if (owner_spinning_) {
      posted_while_spinning_.fetch_add(1, std::memory_order_release);
      return true;
    }
    wake = MarkWakePending();
  }
  // Woken outside the lock, so that the woken thread does not find it held.
  return !wake || PostWakeMessage();
}

bool TaskRunner::MarkWakePending() {
  if (wake_posted_) return false;
  wake_posted_ = true;
  wake_posted_at_ = std::chrono::steady_clock::now();
  return true;
}

bool TaskRunner::PostWakeMessage() {
  if (PostMessageW(window_, kWakeMessage, 0, 0)) return true;
  // The owning thread's queue is gone: nothing queued here can run any more.
  tavrolin::MutexLock lock(mutex_);
  closed_ = true;
  return false;
}

void TaskRunner::OnWake() {
  owning_thread_.Check();
  const auto woken_at = std::chrono::steady_clock::now();
  {
    tavrolin::MutexLock lock(mutex_);
    // A wake-up message posted by the runner itself finds its thread awake: the spin ignores it.
    spin_.NoteWokenBy(wake_posted_at_);
    TakeQueuedTasks();
  }
  if (!RunBatch()) return;
  // Tasks posted while a batch runs get a wake-up message of their own, and SpinForTasks takes
  // those posted while it spins: stopping after any batch leaves nothing behind.
  while (SpinForTasks()) {
    if (!RunBatch()) return;
    if (std::chrono::steady_clock::now() - woken_at >= kLongestRun) {
      // Resumes behind the thread's other messages; tasks posted during the last batch posted
      // a wake-up message already.
      EnsureWakePending();
      return;
    }
  }
}

bool TaskRunner::RunQueuedBatch() {
  owning_thread_.Check();
  {
    tavrolin::MutexLock lock(mutex_);
    TakeQueuedTasks();
    if (batch_.empty()) return false;
  }
  return RunBatch();
}

void TaskRunner::TakeQueuedTasks() {
  // Behind what is left of a batch whose task runs this one (a nested message loop).
  if (batch_.empty()) {
    batch_.swap(tasks_);
  } else {
    std::move(tasks_.begin(), tasks_.end(), std::back_inserter(batch_));
    tasks_.clear();
  }
  // Tasks posted from now on need a wake-up of their own.
  wake_posted_ = false;
  wake_known_pending_ = false;
  // The tasks taken may hold the answer expected; the next wait spins only for one expected anew.
  task_expected_ = false;
}

void TaskRunner::EnsureWakePending() {
  wake_known_pending_ = true;
  {
    tavrolin::MutexLock lock(mutex_);
    // Closed by a final task, the runner still runs the tasks queued before it: only a thread
    // whose queue is gone, which the post finds, gets no message.
    if (!MarkWakePending()) return;
  }
  PostWakeMessage();
}

bool TaskRunner::RunBatch() {
  // A task may destroy this runner (the engine shut down from a channel callback): then nothing
  // of the runner is touched again. The tasks behind it in the batch stay in batch_, where the
  // shut-down's own RunPendingTasks finds and runs them.
  bool destroyed = false;
  bool* const outer_destroyed = std::exchange(destroyed_flag_, &destroyed);
  while (!batch_.empty()) {
    const Task task = std::move(batch_.front());
    batch_.pop_front();
    if (!batch_.empty() && !wake_known_pending_) EnsureWakePending();
    task();
    if (destroyed) {
      if (outer_destroyed != nullptr) *outer_destroyed = true;
      return false;
    }
  }
  destroyed_flag_ = outer_destroyed;
  return true;
}

bool TaskRunner::SpinForTasks() {
  uint32_t seen;
  {
    tavrolin::MutexLock lock(mutex_);
    if (wake_posted_ || closed_ || !spin_.StartWait(std::exchange(task_expected_, false))) {
      return false;
    }
    seen = posted_while_spinning_.load(std::memory_order_relaxed);
    owner_spinning_ = true;
  }
  spin_.SpinUntil(
      [this, seen] { return posted_while_spinning_.load(std::memory_order_acquire) != seen; });
  {
    tavrolin::MutexLock lock(mutex_);
    owner_spinning_ = false;
    if (tasks_.empty()) return false;
    TakeQueuedTasks();
  }
  // Posted just after the spin gave up: the gap was short all the same.
  spin_.NoteArrival();
  return true;
}

void TaskRunner::ExpectTask() {
  if (GetCurrentThreadId() != thread_id_) return;
  owning_thread_.Check();
  task_expected_ = true;
}

void TaskRunner::RunPendingTasks() {
  while (RunQueuedBatch()) {
  }
}

LRESULT CALLBACK TaskRunner::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kWakeMessage) {
    auto* runner = reinterpret_cast<TaskRunner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (runner != nullptr) runner->OnWake();
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace engine
