/*
 * Runs a Windows message loop on a separate thread, which hands its task runner back through a
 * promise. Stop waits for that handover first, so it may be called right after Start.
 */
#include "engine/ui_thread.h"

#include <windows.h>

#include <future>
#include <utility>

namespace engine {

std::unique_ptr<UiThread> UiThread::Start() {
  std::unique_ptr<UiThread> ui_thread(new UiThread());
  std::promise<TaskRunner*> runner_made;
  ui_thread->runner_made_ = runner_made.get_future();
  ui_thread->thread_ = std::thread([runner_made = std::move(runner_made)]() mutable {
    std::unique_ptr<TaskRunner> task_runner = TaskRunner::Create();
    runner_made.set_value(task_runner.get());
    if (task_runner == nullptr) return;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  });
  return ui_thread;
}

UiThread::~UiThread() { Stop(nullptr); }

bool UiThread::WaitUntilReady() {
  // get() leaves the future invalid, so later calls skip it and answer from the stored pointer.
  if (runner_made_.valid()) task_runner_ = runner_made_.get();
  return task_runner_ != nullptr;
}

void UiThread::Stop(TaskRunner::Task last_task) {
  if (!thread_.joinable()) return;
  if (!WaitUntilReady()) {
    thread_.join();
    return;
  }
  task_runner_->PostFinalTask([last_task = std::move(last_task)] {
    if (last_task) last_task();
    // Must run on this thread: the quit message goes to the caller's own queue, where it makes
    // GetMessageW return 0.
    PostQuitMessage(0);
  });
  thread_.join();
  task_runner_ = nullptr;
}

}  // namespace engine
