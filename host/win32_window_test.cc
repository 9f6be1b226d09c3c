// The host window on the window system the platform has: the headless one on Linux, the real
// one on Windows. Cases that need a setting only the headless system can fake, or state only it
// records, are in win32_window_headless_test.cc.
#include "host/win32_window.h"

#include <flutter_windows.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

#include "engine/testing/monitor_dpi.h"
#include "host/resources/resource.h"
#include "host/testing/win32_window_fixture.h"
#include "host/testing/window_geometry.h"

namespace host_testing {
namespace {

constexpr wchar_t kClassName[] = L"FLUTTER_RUNNER_WIN32_WINDOW";

bool ClassRegistered() {
  WNDCLASSW found{};
  return GetClassInfoW(GetModuleHandleW(nullptr), kClassName, &found);
}

RECT WindowRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

RECT ClientRect(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  return rect;
}

// The DPI of the monitor nearest to `point`, as the window's creation asks for it.
UINT MonitorDpi(POINT point) {
  return FlutterDesktopGetDpiForMonitor(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST));
}

// Takes a quit message from the queue; its code in *exit_code.
bool TakeQuitMessage(WPARAM* exit_code) {
  MSG message{};
  if (!PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return false;
  if (exit_code != nullptr) *exit_code = message.wParam;
  return message.message == WM_QUIT;
}

TEST_F(Win32WindowTest, CreatedHiddenAtTheDpiScaledRectangle) {
  const struct {
    UINT dpi;
    RECT expected;
  } cases[] = {
      {96, {10, 10, 10 + 1440, 10 + 900}},
      {120, {12, 12, 12 + 1800, 12 + 1125}},
      {144, {15, 15, 15 + 2160, 15 + 1350}},
      // Scale 1.1458...: 11.46 and 1031.25 truncate.
      {110, {11, 11, 11 + 1650, 11 + 1031}},
  };
  int checked = 0;
  for (const auto& c : cases) {
    // Windows: only the display's own DPI can be checked; a test does not change it.
    if (!engine_testing::SetMonitorDpiForTesting(c.dpi) && MonitorDpi(POINT{10, 10}) != c.dpi) {
      continue;
    }
    ++checked;
    std::unique_ptr<TestWindow> window = MakeWindow();
    HWND handle = window->GetHandle();
    ASSERT_NE(handle, nullptr) << c.dpi;
    const RECT rect = WindowRect(handle);
    // A display whose work area is smaller than the window fits it in (the Windows suite's
    // display is 1280 by 1024 pixels); the headless one is set large enough.
    const RECT work_area = WorkAreaAt(POINT{10, 10});
    if (RectInside(c.expected, work_area)) {
      EXPECT_TRUE(SameRect(rect, c.expected)) << c.dpi << ": " << rect.left << "," << rect.top
                                              << " " << rect.right << "," << rect.bottom;
    } else {
      EXPECT_TRUE(RectInside(rect, work_area)) << c.dpi;
    }
    EXPECT_FALSE(IsWindowVisible(handle));
    EXPECT_EQ(GetWindowLongPtrW(handle, GWL_STYLE) & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
    EXPECT_EQ(window->created, 1);
  }
  EXPECT_GT(checked, 0) << "the display's DPI is none of the cases";
}

TEST_F(Win32WindowTest, ClassRegisteredAsTheProgramsWindowClass) {
  std::unique_ptr<TestWindow> window = MakeWindow();
  WNDCLASSW found{};
  ASSERT_TRUE(GetClassInfoW(GetModuleHandleW(nullptr), kClassName, &found));
  EXPECT_EQ(found.style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW));
  const HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_APP_ICON));
  EXPECT_NE(icon, nullptr);
  EXPECT_EQ(found.hIcon, icon);
  EXPECT_EQ(found.hCursor, LoadCursorW(nullptr, IDC_ARROW));
  EXPECT_EQ(found.hbrBackground, nullptr);
  EXPECT_EQ(found.cbClsExtra, 0);
  EXPECT_EQ(found.cbWndExtra, 0);
}

TEST_F(Win32WindowTest, RefusedCreationFailsAndLeavesTheHiddenWindow) {
  TestWindow window(/*accept_creation=*/false);
  EXPECT_FALSE(window.Create(L"Test", Win32Window::Point(10, 10), Win32Window::Size(100, 100)));
  EXPECT_TRUE(IsWindow(window.GetHandle()));
  EXPECT_FALSE(IsWindowVisible(window.GetHandle()));
}

TEST_F(Win32WindowTest, CreatingAgainReplacesTheWindow) {
  std::unique_ptr<TestWindow> window = MakeWindow();
  HWND first = window->GetHandle();
  ASSERT_TRUE(window->Create(L"Again", Win32Window::Point(0, 0), Win32Window::Size(10, 10)));
  EXPECT_FALSE(IsWindow(first));
  EXPECT_NE(window->GetHandle(), first);
}

TEST_F(Win32WindowTest, ShowReportsEarlierVisibility) {
  std::unique_ptr<TestWindow> window = MakeWindow();
  EXPECT_FALSE(window->Show());
  EXPECT_TRUE(IsWindowVisible(window->GetHandle()));
  EXPECT_TRUE(window->Show());
}

TEST_F(Win32WindowTest, ChildFillsTheClientAreaAfterEveryResize) {
  std::unique_ptr<TestWindow> window = MakeWindow();
  HWND handle = window->GetHandle();
  HWND child = CreateChild();
  window->SetChildContent(child);
  EXPECT_EQ(GetParent(child), handle);
  EXPECT_EQ(GetFocus(), child);
  EXPECT_TRUE(SameRect(ChildRectInParent(child), ClientRect(handle)));

  const POINT sizes[] = {{800, 600}, {1, 1}, {3000, 2000}};
  for (const POINT& size : sizes) {
    SetWindowPos(handle, nullptr, 0, 0, size.x, size.y, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(SameRect(ChildRectInParent(child), ClientRect(handle))) << size.x << "x" << size.y;
  }
}

TEST_F(Win32WindowTest, DpiChangeMessageTakesTheSuggestedRectangle) {
  std::unique_ptr<TestWindow> window = MakeWindow();
  HWND handle = window->GetHandle();
  HWND child = CreateChild();
  window->SetChildContent(child);

  RECT suggested{100, 50, 700, 450};
  SendMessageW(handle, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_TRUE(SameRect(WindowRect(handle), suggested));
  EXPECT_TRUE(SameRect(ChildRectInParent(child), ClientRect(handle)));
}

TEST_F(Win32WindowTest, ActivationFocusesTheChild) {
  std::unique_ptr<TestWindow> window = MakeWindow();
  // Without a child, activation is simply handled.
  EXPECT_EQ(SendMessageW(window->GetHandle(), WM_ACTIVATE, WA_ACTIVE, 0), 0);
  HWND child = CreateChild();
  window->SetChildContent(child);
  SetFocus(nullptr);
  SendMessageW(window->GetHandle(), WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(GetFocus(), child);
}

TEST_F(Win32WindowTest, ClosingQuitsTheLoopOnlyWhenAsked) {
  for (bool quit_on_close : {true, false}) {
    std::unique_ptr<TestWindow> window = MakeWindow();
    window->SetQuitOnClose(quit_on_close);
    HWND handle = window->GetHandle();
    // Create itself destroys any earlier window first.
    const int destroyed_before = window->destroyed;
    SendMessageW(handle, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(window->GetHandle(), nullptr);
    EXPECT_EQ(window->destroyed, destroyed_before + 1);
    WPARAM exit_code = 99;
    EXPECT_EQ(TakeQuitMessage(&exit_code), quit_on_close);
    if (quit_on_close) {
      EXPECT_EQ(exit_code, 0u);
    }
  }
}

TEST_F(Win32WindowTest, DestroyDestroysTheNativeWindowAndKeepsTheClass) {
  std::unique_ptr<TestWindow> window = MakeWindow();
  window->SetQuitOnClose(true);
  HWND handle = window->GetHandle();
  window->Destroy();
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_EQ(window->GetHandle(), nullptr);
  // The quit message comes from WM_DESTROY, however the window was destroyed.
  EXPECT_TRUE(TakeQuitMessage(nullptr));
  // The window object still exists, so the class stays.
  EXPECT_TRUE(ClassRegistered());
}

TEST_F(Win32WindowTest, ClassUnregisteredWhenTheLastWindowObjectGoes) {
  auto first = MakeWindow();
  auto second = MakeWindow();
  SendMessageW(first->GetHandle(), WM_CLOSE, 0, 0);
  SendMessageW(second->GetHandle(), WM_CLOSE, 0, 0);
  // WM_DESTROY does not unregister: the objects still count.
  EXPECT_TRUE(ClassRegistered());
  first.reset();
  EXPECT_TRUE(ClassRegistered());
  second.reset();
  EXPECT_FALSE(ClassRegistered());
  // A later window registers it again.
  auto third = MakeWindow();
  EXPECT_TRUE(ClassRegistered());
}

}  // namespace
}  // namespace host_testing
