#include "host/win32_window.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

#include "host/resources/resource.h"
#include "win32/headless_inspection.h"
#include "win32/headless_settings.h"

namespace {

constexpr wchar_t kClassName[] = L"FLUTTER_RUNNER_WIN32_WINDOW";
constexpr wchar_t kChildClass[] = L"HostTestChild";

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

// The child's rectangle in its parent's client area.
RECT ChildRect(HWND child) {
  RECT rect = WindowRect(child);
  const RECT parent = WindowRect(GetParent(child));
  return RECT{rect.left - parent.left, rect.top - parent.top, rect.right - parent.left,
              rect.bottom - parent.top};
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Takes a quit message from the queue; its code in *exit_code.
bool TakeQuitMessage(WPARAM* exit_code) {
  MSG message{};
  if (!PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return false;
  if (exit_code != nullptr) *exit_code = message.wParam;
  return message.message == WM_QUIT;
}

class Win32WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win32::SetMonitorDpi(96);
    win32::RemoveAppsUseLightTheme();
    WNDCLASSW child_class{};
    child_class.lpfnWndProc = &DefWindowProcW;
    child_class.lpszClassName = kChildClass;
    RegisterClassW(&child_class);
  }
  void TearDown() override {
    win32::SetMonitorDpi(96);
    UnregisterClassW(kChildClass, nullptr);
  }

  // A window at 10, 10 sized 1440 by 900 logical pixels.
  std::unique_ptr<TestWindow> MakeWindow() {
    auto window = std::make_unique<TestWindow>();
    EXPECT_TRUE(window->Create(L"Test", Win32Window::Point(10, 10), Win32Window::Size(1440, 900)));
    return window;
  }

  // A child window to embed, created under `parent` as the engine's view is.
  HWND CreateChild() {
    return CreateWindowExW(0, kChildClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, HWND_MESSAGE,
                           nullptr, nullptr, nullptr);
  }
};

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
  for (const auto& c : cases) {
    win32::SetMonitorDpi(c.dpi);
    std::unique_ptr<TestWindow> window = MakeWindow();
    HWND handle = window->GetHandle();
    ASSERT_NE(handle, nullptr) << c.dpi;
    const RECT rect = WindowRect(handle);
    EXPECT_TRUE(SameRect(rect, c.expected))
        << c.dpi << ": " << rect.left << "," << rect.top << " " << rect.right << "," << rect.bottom;
    EXPECT_FALSE(IsWindowVisible(handle));
    EXPECT_EQ(GetWindowLongPtrW(handle, GWL_STYLE) & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
    EXPECT_TRUE(win32::UsesNonClientDpiScaling(handle));
    EXPECT_EQ(window->created, 1);
  }
}

TEST_F(Win32WindowTest, ClassRegisteredAsTheProgramsWindowClass) {
  std::unique_ptr<TestWindow> window = MakeWindow();
  WNDCLASSW found{};
  ASSERT_TRUE(GetClassInfoW(GetModuleHandleW(nullptr), kClassName, &found));
  EXPECT_EQ(found.style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW));
  EXPECT_EQ(found.hIcon, LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_APP_ICON)));
  EXPECT_EQ(found.hCursor, LoadCursorW(nullptr, IDC_ARROW));
  EXPECT_EQ(found.hbrBackground, nullptr);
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

TEST_F(Win32WindowTest, TitleBarFollowsTheThemeValueAtCreation) {
  const struct {
    const char* name;
    void (*set)();
    bool dark;
  } cases[] = {
      {"dark", [] { win32::SetAppsUseLightTheme(0); }, true},
      {"light", [] { win32::SetAppsUseLightTheme(1); }, false},
      {"missing", [] { win32::RemoveAppsUseLightTheme(); }, false},
      {"not a number", [] { win32::SetAppsUseLightThemeText(L"0"); }, false},
  };
  for (const auto& c : cases) {
    c.set();
    std::unique_ptr<TestWindow> window = MakeWindow();
    EXPECT_EQ(win32::UsesDarkTitleBar(window->GetHandle()), c.dark) << c.name;
  }
}

TEST_F(Win32WindowTest, ThemeSwitchWhileOpenAppliesOnTheColorizationMessage) {
  win32::SetAppsUseLightTheme(1);
  std::unique_ptr<TestWindow> window = MakeWindow();
  HWND handle = window->GetHandle();

  win32::SetAppsUseLightTheme(0);
  EXPECT_FALSE(win32::UsesDarkTitleBar(handle));
  SendMessageW(HWND_BROADCAST, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
  EXPECT_TRUE(win32::UsesDarkTitleBar(handle));

  // An unreadable value leaves the title bar as it is.
  win32::RemoveAppsUseLightTheme();
  SendMessageW(HWND_BROADCAST, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
  EXPECT_TRUE(win32::UsesDarkTitleBar(handle));

  win32::SetAppsUseLightTheme(1);
  SendMessageW(HWND_BROADCAST, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
  EXPECT_FALSE(win32::UsesDarkTitleBar(handle));
}

TEST_F(Win32WindowTest, ChildFillsTheClientAreaAfterEveryResize) {
  std::unique_ptr<TestWindow> window = MakeWindow();
  HWND handle = window->GetHandle();
  HWND child = CreateChild();
  window->SetChildContent(child);
  EXPECT_EQ(GetParent(child), handle);
  EXPECT_EQ(GetFocus(), child);
  EXPECT_TRUE(SameRect(ChildRect(child), ClientRect(handle)));

  const POINT sizes[] = {{800, 600}, {1, 1}, {3000, 2000}};
  for (const POINT& size : sizes) {
    SetWindowPos(handle, nullptr, 0, 0, size.x, size.y, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(SameRect(ChildRect(child), ClientRect(handle))) << size.x << "x" << size.y;
  }
}

TEST_F(Win32WindowTest, DpiChangeTakesTheSuggestedRectangle) {
  std::unique_ptr<TestWindow> window = MakeWindow();
  HWND handle = window->GetHandle();
  HWND child = CreateChild();
  window->SetChildContent(child);

  win32::ChangeMonitorDpi(144);
  EXPECT_TRUE(SameRect(WindowRect(handle), RECT{10, 10, 10 + 2160, 10 + 1350}));
  EXPECT_TRUE(SameRect(ChildRect(child), ClientRect(handle)));

  // A suggestion that moves the window too.
  RECT suggested{100, 50, 700, 450};
  SendMessageW(handle, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_TRUE(SameRect(WindowRect(handle), suggested));
  EXPECT_TRUE(SameRect(ChildRect(child), ClientRect(handle)));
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
