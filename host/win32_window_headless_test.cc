// Host window cases that need the headless window system (Linux only): they set what a test
// cannot set on Windows (the monitor's DPI, the app theme value) or read state that Windows does
// not report (whether non-client DPI scaling is on; the title bar's dark mode, which
// DwmSetWindowAttribute sets and no call reads back).
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

#include "host/testing/win32_window_fixture.h"
#include "host/testing/window_geometry.h"
#include "host/win32_window.h"
#include "win32/headless_inspection.h"
#include "win32/headless_settings.h"

namespace host_testing {
namespace {

class Win32WindowHeadlessTest : public Win32WindowTest {
 protected:
  void SetUp() override {
    Win32WindowTest::SetUp();
    win32::RemoveAppsUseLightTheme();
  }
};

TEST_F(Win32WindowHeadlessTest, NonClientAreaScalesWithTheDpi) {
  std::unique_ptr<TestWindow> window = MakeWindow();
  EXPECT_TRUE(win32::UsesNonClientDpiScaling(window->GetHandle()));
}

TEST_F(Win32WindowHeadlessTest, TitleBarFollowsTheThemeValueAtCreation) {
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

TEST_F(Win32WindowHeadlessTest, ThemeSwitchWhileOpenAppliesOnTheColorizationMessage) {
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

TEST_F(Win32WindowHeadlessTest, MonitorDpiChangeResizesToTheSuggestedRectangle) {
  std::unique_ptr<TestWindow> window = MakeWindow();
  HWND handle = window->GetHandle();
  HWND child = CreateChild();
  window->SetChildContent(child);

  win32::ChangeMonitorDpi(144);
  RECT rect{};
  GetWindowRect(handle, &rect);
  EXPECT_TRUE(SameRect(rect, RECT{10, 10, 10 + 2160, 10 + 1350}));
  RECT client{};
  GetClientRect(handle, &client);
  EXPECT_TRUE(SameRect(ChildRectInParent(child), client));
}

}  // namespace
}  // namespace host_testing
