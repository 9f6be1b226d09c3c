// Test fixture of the host window's tests (win32_window_test.cc, and on Linux
// win32_window_headless_test.cc): a window object that counts its virtual calls, made at the
// program's origin and size, and a child window class standing in for the engine's view.
// Platform thread only; failures are test failures.
#ifndef HOST_TESTING_WIN32_WINDOW_FIXTURE_H_
#define HOST_TESTING_WIN32_WINDOW_FIXTURE_H_

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

#include "engine/testing/monitor_dpi.h"
#include "host/testing/window_geometry.h"
#include "host/win32_window.h"

namespace host_testing {

// A window that counts the calls of its virtual operations.
class TestWindow : public Win32Window {
 public:
  explicit TestWindow(bool accept_creation = true) : accept_creation_(accept_creation) {}

  int created = 0;
  int destroyed = 0;

 protected:
  bool OnCreate() override {
    ++created;
    return accept_creation_;
  }
  void OnDestroy() override { ++destroyed; }

 private:
  const bool accept_creation_;
};

class Win32WindowTest : public ::testing::Test {
 protected:
  static constexpr wchar_t kChildClass[] = L"HostTestChild";

  void SetUp() override {
    // Windows: the display's own DPI and work area stay (the calls fail there).
    engine_testing::SetMonitorDpiForTesting(96);
    work_area_before_ = WorkAreaAt(POINT{0, 0});
    SetWorkAreaForTesting(kTestWorkArea);
    WNDCLASSW child_class{};
    child_class.lpfnWndProc = &DefWindowProcW;
    child_class.hInstance = GetModuleHandleW(nullptr);
    child_class.lpszClassName = kChildClass;
    RegisterClassW(&child_class);
  }
  void TearDown() override {
    engine_testing::SetMonitorDpiForTesting(96);
    SetWorkAreaForTesting(work_area_before_);
    UnregisterClassW(kChildClass, GetModuleHandleW(nullptr));
  }

  // A window at 10, 10 sized 1440 by 900 logical pixels.
  std::unique_ptr<TestWindow> MakeWindow() {
    auto window = std::make_unique<TestWindow>();
    EXPECT_TRUE(window->Create(L"Test", Win32Window::Point(10, 10), Win32Window::Size(1440, 900)));
    return window;
  }

  // A child window to embed, created message-only as the engine's view is.
  HWND CreateChild() {
    return CreateWindowExW(0, kChildClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, HWND_MESSAGE,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
  }

 private:
  RECT work_area_before_{};
};

}  // namespace host_testing

#endif  // HOST_TESTING_WIN32_WINDOW_FIXTURE_H_
