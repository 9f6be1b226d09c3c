#ifndef ENGINE_UI_THREAD_H_
#define ENGINE_UI_THREAD_H_

#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "engine/task_runner.h"

namespace engine {

// The engine's UI thread: a thread of its own running a message loop that serves its task
// runner. The application module runs here. Created, waited for and stopped on the platform
// thread.
class UiThread {
 public:
  // Starts the thread and returns at once: the thread makes its task runner while the caller
  // goes on, so that a thread's start (which a busy machine can delay by a scheduling period)
  // overlaps the caller's work. Throws std::system_error when no thread can be started.
  static std::unique_ptr<UiThread> Start();

  // Stops the thread (see Stop) if that has not happened yet.
  ~UiThread();

  UiThread(const UiThread&) = delete;
  UiThread& operator=(const UiThread&) = delete;

  // Waits until the thread has made its task runner; false when it could not (the thread has
  // ended then).
  bool WaitUntilReady();

  // Only once WaitUntilReady has returned true. Posting is thread-safe; see TaskRunner.
  TaskRunner& task_runner() { return *task_runner_; }

  // Runs `last_task` on the thread after every task queued before it, ends the thread and joins
  // it. Tasks posted later are refused. Idempotent.
  void Stop(TaskRunner::Task last_task);

 private:
  UiThread() = default;

  std::thread thread_;
  std::future<TaskRunner*> runner_made_;  // Taken by the first WaitUntilReady.
  TaskRunner* task_runner_ = nullptr;     // Owned by the thread; valid until it ends.
};

}  // namespace engine

#endif  // ENGINE_UI_THREAD_H_
