#ifndef ENGINE_TASK_RUNNER_H_
#define ENGINE_TASK_RUNNER_H_

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "base/adaptive_spin.h"
#include "base/mutex.h"
#include "base/thread_checker.h"

namespace engine {

// Runs tasks, in the order posted, on the thread that created it: a hidden window of that
// thread receives one wake-up message per batch of tasks, and the thread's message loop
// dispatches it. Posting is thread-safe; everything else belongs to the owning thread.
//
// After a batch, the owning thread spins a short, adaptive while (base/adaptive_spin.h) for more
// tasks before it returns to its message loop, which would sleep: the answer to a message the
// batch sent to another thread then finds it awake, and it runs the tasks posted meanwhile at
// once, without a wake-up message. A batch that sent a message whose answer comes back as a task
// says so (ExpectTask), and the wait after it spins for the spin's whole bound; a wake-up message
// carries the time its task was posted, from which the spin learns the gaps between tasks and
// the cost of a wake-up on this machine. The thread's other messages wait for that, at most
// kLongestRun from the wake-up message on: then the runner posts itself a wake-up message and
// goes on once the messages before it have had their turn.
//
// A task may run a nested message loop (on Windows: a menu, a message box, moving or resizing a
// window). The tasks behind it in its batch then run inside that loop: before a task starts with
// others behind it, a wake-up message is made sure to be pending, which the nested loop
// dispatches. A batch that returns without one leaves that message to its thread's own loop,
// which picks up the tasks posted meanwhile with it.
class TaskRunner {
 public:
  using Task = std::function<void()>;

  // How long the owning thread keeps running tasks that arrive while it spins, before it steps
  // back behind its other messages.
  static constexpr std::chrono::microseconds kLongestRun{1000};

  // Creates the hidden window on the calling thread; none when that fails.
  static std::unique_ptr<TaskRunner> Create();

  // Destroys the window. Tasks not run yet are dropped (destroyed without running). A task may
  // destroy the runner that runs it; to run the tasks queued behind it first, it calls
  // RunPendingTasks.
  ~TaskRunner();

  TaskRunner(const TaskRunner&) = delete;
  TaskRunner& operator=(const TaskRunner&) = delete;

  // Queues `task`. Returns false, dropping it, once the runner is closed or its thread's queue
  // is gone. Any thread.
  bool PostTask(Task task) TAVROLIN_EXCLUDES(mutex_);

  // Queues `task` as the last task: later posts fail. Any thread.
  bool PostFinalTask(Task task) TAVROLIN_EXCLUDES(mutex_);

  // Runs every queued task now, including tasks they post. Called from inside a task, it first
  // runs the rest of that task's batch. Owning thread.
  void RunPendingTasks() TAVROLIN_EXCLUDES(mutex_);

  // Tells the runner that its thread has just sent a message whose answer will be posted to it:
  // the wait after the running batch spins for the whole bound, whatever the recent gaps between
  // tasks, unless tasks are taken before it. Does nothing on another thread than the owning one,
  // whose waits the message says nothing about.
  void ExpectTask();

  DWORD thread_id() const { return thread_id_; }

 private:
  TaskRunner();

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  bool Enqueue(Task task, bool final) TAVROLIN_EXCLUDES(mutex_);
  // Marks a wake-up message pending, posted now; returns false when one was pending already.
  bool MarkWakePending() TAVROLIN_REQUIRES(mutex_);
  // Posts the wake-up message; when the thread's queue is gone, closes the runner and returns
  // false.
  bool PostWakeMessage() TAVROLIN_EXCLUDES(mutex_);
  // The wake-up message: runs the queued tasks and those posted while it spins after them.
  void OnWake() TAVROLIN_EXCLUDES(mutex_);
  // Runs the tasks queued so far; returns false when there were none, or when a task destroyed
  // the runner.
  bool RunQueuedBatch() TAVROLIN_EXCLUDES(mutex_);
  // Moves the queued tasks into the batch.
  void TakeQueuedTasks() TAVROLIN_REQUIRES(mutex_, owning_thread_);
  // Posts a wake-up message unless one is on its way already: before a task with others behind
  // it, so that a nested message loop of that task runs them, and to resume the spinning behind
  // the thread's other messages.
  void EnsureWakePending() TAVROLIN_EXCLUDES(mutex_) TAVROLIN_REQUIRES(owning_thread_);
  // Runs the batch; returns false when a task destroyed the runner.
  bool RunBatch() TAVROLIN_REQUIRES(owning_thread_);
  // Spins until a task is posted or the spin's budget is spent, then takes the tasks posted
  // meanwhile into the batch, which no wake-up message announces (none is posted while the owner
  // spins); returns whether there were any. It does not spin, and takes the lock once only, when
  // a wake-up message is on its way already, the runner is closed or the wait is not worth a
  // spin.
  bool SpinForTasks() TAVROLIN_EXCLUDES(mutex_) TAVROLIN_REQUIRES(owning_thread_);

  HWND window_ = nullptr;  // Constant after Create.
  const DWORD thread_id_;
  tavrolin::ThreadChecker owning_thread_;
  // The tasks of the batch being run that have not started yet, and, while a batch runs, where
  // to tell it that a task destroyed the runner.
  std::deque<Task> batch_ TAVROLIN_GUARDED_BY(owning_thread_);
  bool* destroyed_flag_ TAVROLIN_GUARDED_BY(owning_thread_) = nullptr;
  // Whether wake_posted_ is known to be true: only the owner clears it (TakeQueuedTasks), so
  // after EnsureWakePending the batch needs no further look under the lock.
  bool wake_known_pending_ TAVROLIN_GUARDED_BY(owning_thread_) = false;
  tavrolin::AdaptiveSpin spin_ TAVROLIN_GUARDED_BY(owning_thread_);
  // ExpectTask was called since tasks were last taken.
  bool task_expected_ TAVROLIN_GUARDED_BY(owning_thread_) = false;

  // Counts the tasks posted while the owner spins: what the spin watches.
  std::atomic<uint32_t> posted_while_spinning_{0};

  tavrolin::Mutex mutex_;
  std::deque<Task> tasks_ TAVROLIN_GUARDED_BY(mutex_);
  bool wake_posted_ TAVROLIN_GUARDED_BY(mutex_) = false;
  // When the pending wake-up message was posted.
  std::chrono::steady_clock::time_point wake_posted_at_ TAVROLIN_GUARDED_BY(mutex_);
  bool closed_ TAVROLIN_GUARDED_BY(mutex_) = false;
  // The owner spins for tasks: posting needs no wake-up message.
  bool owner_spinning_ TAVROLIN_GUARDED_BY(mutex_) = false;
};

}  // namespace engine

#endif  // ENGINE_TASK_RUNNER_H_
