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

// The program's window (10, 10 and 1440 by 900 logical pixels) on work areas smaller than it:
// it shrinks to fit and moves inside, so the caption and its buttons are on the screen; where it
// fits it keeps its size and place.
TEST_F(Win32WindowHeadlessTest, WindowFitsTheWorkArea) {
  const struct {
    const char* name;
    UINT dpi;
    RECT work_area;
    RECT expected;
  } cases[] = {
      {"1366x768 at 96 DPI, taskbar at the bottom", 96, {0, 0, 1366, 728}, {0, 0, 1366, 728}},
      {"1920x1080 at 144 DPI, taskbar at the bottom", 144, {0, 0, 1920, 1040}, {0, 0, 1920, 1040}},
      {"1920x1080 at 96 DPI: fits", 96, {0, 0, 1920, 1040}, {10, 10, 1450, 910}},
      {"exactly as large as the window", 96, {10, 10, 1450, 910}, {10, 10, 1450, 910}},
      {"only too low", 96, {0, 0, 1600, 800}, {10, 0, 1450, 800}},
      {"only too narrow", 96, {0, 0, 1400, 1040}, {0, 10, 1400, 910}},
      {"taskbar at the left and the top", 96, {60, 40, 1366, 768}, {60, 40, 1366, 768}},
      {"taskbar at the top, window fits below it", 96, {0, 40, 1920, 1080}, {10, 40, 1450, 940}},
  };
  for (const auto& c : cases) {
    win32::SetMonitorDpi(c.dpi);
    win32::SetMonitorWorkArea(c.work_area);
    std::unique_ptr<TestWindow> window = MakeWindow();
    RECT rect{};
    GetWindowRect(window->GetHandle(), &rect);
    EXPECT_TRUE(SameRect(rect, c.expected)) << c.name << ": " << rect.left << "," << rect.top << " "
                                            << rect.right << "," << rect.bottom;
  }
}

TEST_F(Win32WindowHeadlessTest, ThemeSwitchWhileOpenAppliesOnTheColorSetSettingChange) {
  win32::SetAppsUseLightTheme(1);
  std::unique_ptr<TestWindow> window = MakeWindow();
  HWND handle = window->GetHandle();

  // Changes of other settings leave the title bar alone and get default processing.
  win32::SetAppsUseLightTheme(0);
  const struct {
    WPARAM wparam;
    const wchar_t* setting;
  } others[] = {{0, L"intl"}, {0x002F /* SPI_SETWORKAREA */, nullptr}, {0, L"immersivecolorset"}};
  for (const auto& other : others) {
    SendMessageW(handle, WM_FONTCHANGE, 0, 0);
    SendMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, other.wparam,
                 reinterpret_cast<LPARAM>(other.setting));
    EXPECT_FALSE(win32::UsesDarkTitleBar(handle));
    EXPECT_EQ(win32::LastDefaultMessage(handle), static_cast<UINT>(WM_SETTINGCHANGE));
  }

  const auto color_set = reinterpret_cast<LPARAM>(L"ImmersiveColorSet");
  EXPECT_EQ(SendMessageW(handle, WM_SETTINGCHANGE, 0, color_set), 0);
  EXPECT_TRUE(win32::UsesDarkTitleBar(handle));

  // An unreadable value leaves the title bar as it is.
  win32::RemoveAppsUseLightTheme();
  SendMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, color_set);
  EXPECT_TRUE(win32::UsesDarkTitleBar(handle));

  win32::SetAppsUseLightTheme(1);
  SendMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, color_set);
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
