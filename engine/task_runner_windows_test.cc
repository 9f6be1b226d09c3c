// The task runner inside a modal loop of the system's own (Windows only: the headless window
// system has no message boxes).
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "engine/task_runner.h"

namespace engine {
namespace {

constexpr wchar_t kBoxTitle[] = L"TaskRunnerWindowsTest";

// The message box `thread` shows, or none.
HWND MessageBoxOf(DWORD thread) {
  HWND found = nullptr;
  EnumThreadWindows(
      thread,
      [](HWND window, LPARAM found_window) -> BOOL {
        wchar_t title[64] = {};
        GetWindowTextW(window, title, 64);
        if (std::wstring(title) != kBoxTitle) return TRUE;
        *reinterpret_cast<HWND*>(found_window) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

bool PressOk(DWORD thread) {
  HWND box = MessageBoxOf(thread);
  return box != nullptr && PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// A task opens a message box, whose modal loop runs until the box is closed: the tasks behind it
// in its batch run inside that loop, and the last of them closes the box.
TEST(TaskRunnerWindowsTest, TasksBehindAMessageBoxRunWhileItIsOpen) {
  std::unique_ptr<TaskRunner> runner = TaskRunner::Create();
  ASSERT_NE(runner, nullptr);
  const DWORD thread = GetCurrentThreadId();
  std::string ran;
  bool closed_by_task = false;
  int answer = 0;
  bool box_done = false;
  std::promise<void> box_returned;
  // Closes the box when the tasks did not: the test then fails instead of hanging. Loose: the
  // tasks close it at once.
  std::thread watchdog([thread, returned = box_returned.get_future()] {
    while (returned.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      PressOk(thread);
    }
  });

  runner->PostTask([&] {
    ran += "a";
    answer = MessageBoxW(nullptr, L"Closed by the tasks behind the one that opened it.", kBoxTitle,
                         MB_OK);
    box_done = true;
    box_returned.set_value();
  });
  runner->PostTask([&ran] { ran += "b"; });
  runner->PostTask([&] {
    ran += "c";
    closed_by_task = PressOk(thread);
  });
  MSG message;
  while (!box_done || ran.size() < 3) {
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) break;
    DispatchMessageW(&message);
  }
  watchdog.join();

  EXPECT_EQ(ran, "abc");
  EXPECT_TRUE(closed_by_task);
  EXPECT_EQ(answer, IDOK);
}

}  // namespace
}  // namespace engine
