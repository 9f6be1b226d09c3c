// The calls a Windows program makes about its process and desktop: its id, console, debugger,
// COM, the app theme in the registry, the dark title bar, system library lookups, the monitor's
// DPI changes and work area, and broadcasts.

#include <dwmapi.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <io.h>
#include <objbase.h>
#include <stdlib.h>
#include <unistd.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "win32/headless_inspection.h"
#include "win32/headless_settings.h"

namespace {

using win32::Console;

// Checks the headless layer by making the Windows calls a program would make and comparing the
// results with what the win32 settings and inspection functions set or report. Much of the state
// behind these calls belongs to the whole process, so tests set what they rely on, and several put
// it back afterwards. ConsoleTest sends console output to a file in a fresh folder and reads it
// back with this helper. DesktopTest creates real window handles whose procedure, RecordingProc,
// stores selected messages in a static list that the tests then examine.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The console belongs to the process, and a process holds one at a time, so one left by an
    // earlier test would make the next attach or allocation fail.
    if (win32::CurrentConsole() != Console::kNone) FreeConsole();
    // A folder of this run's own: the suite may run in several build trees at once.
    folder_ = ::testing::TempDir() + "console_test_XXXXXX";
    // mkdtemp writes the unique name over the six X characters in place, so the output path can be
    // built only after it.
    ASSERT_NE(mkdtemp(folder_.data()), nullptr);
    output_path_ = folder_ + "/output";
    win32::SetConsoleOutput(output_path_.c_str());
  }
  void TearDown() override {
    if (win32::CurrentConsole() != Console::kNone) FreeConsole();
    std::filesystem::remove_all(folder_);
  }

  std::string folder_;
  std::string output_path_;
};

TEST_F(ConsoleTest, AttachesOnlyToAParentConsole) {
  win32::SetParentConsole(false);
  EXPECT_FALSE(AttachConsole(ATTACH_PARENT_PROCESS));
  EXPECT_EQ(win32::CurrentConsole(), Console::kNone);

  win32::SetParentConsole(true);
  EXPECT_TRUE(AttachConsole(ATTACH_PARENT_PROCESS));
  EXPECT_EQ(win32::CurrentConsole(), Console::kAttached);
  // A process has one console at a time.
  EXPECT_FALSE(AllocConsole());
  EXPECT_FALSE(AttachConsole(ATTACH_PARENT_PROCESS));
}

TEST_F(ConsoleTest, StreamReopenedOnConsoleOutputWritesThere) {
  FILE* stream = std::fopen("/dev/null", "w");
  ASSERT_NE(stream, nullptr);
  FILE* reopened = nullptr;
  // Without a console there is no console output to open.
  EXPECT_EQ(freopen_s(&reopened, "CONOUT$", "w", stream), EBADF);
  // A failed reopen must leave null here, so that a caller who looks only at the pointer also
  // notices.
  EXPECT_EQ(reopened, nullptr);

  ASSERT_TRUE(AllocConsole());
  EXPECT_EQ(win32::CurrentConsole(), Console::kAllocated);
  ASSERT_EQ(freopen_s(&reopened, "CONOUT$", "w", stream), 0);
  // The stream keeps its FILE object, so code that already holds the pointer, as with stdout,
  // writes to the console from now on.
  ASSERT_EQ(reopened, stream);
  std::fputs("first\n", stream);
  // Without the flush, the first line would sit in this stream's buffer until fclose and land
  // after the second one.
  std::fflush(stream);
  // A second stream on the console adds to what is there.
  FILE* second = std::fopen("/dev/null", "w");
  // The lower-case name checks that the console's device name is matched without regard to case.
  ASSERT_EQ(freopen_s(&reopened, "conout$", "w", second), 0);
  std::fputs("second\n", second);
  std::fclose(second);
  std::fclose(stream);
  EXPECT_EQ(ReadFile(output_path_), "first\nsecond\n");
}

// Allocation opens the output path, so a folder that does not exist makes it fail, and the process
// must then still count as having no console.
TEST_F(ConsoleTest, ConsoleWithoutOutputCannotBeMade) {
  win32::SetConsoleOutput("/nonexistent-folder/console");
  EXPECT_FALSE(AllocConsole());
  EXPECT_EQ(win32::CurrentConsole(), Console::kNone);
}

TEST(DescriptorTest, Dup2ReportsSuccessAsZero) {
  FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  const int descriptor = _fileno(stream);
  // POSIX dup2 returns the new descriptor, whereas the Windows call returns 0 on success; a
  // program that tests for 0 depends on the difference.
  EXPECT_EQ(_dup2(descriptor, descriptor), 0);
  EXPECT_EQ(_dup2(-1, descriptor), -1);
  std::fclose(stream);
}

TEST(ProcessTest, ProcessIdIsTheSystemOne) {
  EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
}

TEST(DebuggerTest, SettingDecides) {
  win32::SetDebuggerPresent(true);
  EXPECT_TRUE(IsDebuggerPresent());
  win32::SetDebuggerPresent(false);
  EXPECT_FALSE(IsDebuggerPresent());
}

TEST(ComTest, CountsInitialisationsPerThread) {
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
  // S_FALSE still counts as an initialisation that needs its own CoUninitialize, but the refused
  // change of mode does not, so three calls leave a count of 2.
  EXPECT_EQ(win32::ComInitializationCount(), 2);
  CoUninitialize();
  CoUninitialize();
  EXPECT_EQ(win32::ComInitializationCount(), 0);
  // One call more than there were initialisations must leave the count at 0 and not take it below.
  CoUninitialize();
  EXPECT_EQ(win32::ComInitializationCount(), 0);
}

constexpr wchar_t kThemeKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

LSTATUS ReadThemeNumber(DWORD flags, DWORD* value) {
  // The size goes in as the buffer's capacity and comes out as the size of the data, so it has to
  // be set before each call.
  DWORD size = sizeof(*value);
  return RegGetValueW(HKEY_CURRENT_USER, kThemeKey, L"AppsUseLightTheme", flags, nullptr, value,
                      &size);
}

TEST(RegistryTest, ThemeValueAsSet) {
  // Starts as neither 0 nor 1, so that the first check proves the call wrote the value.
  DWORD value = 7;
  win32::SetAppsUseLightTheme(0);
  EXPECT_EQ(ReadThemeNumber(RRF_RT_REG_DWORD, &value), ERROR_SUCCESS);
  EXPECT_EQ(value, 0u);
  win32::SetAppsUseLightTheme(1);
  EXPECT_EQ(ReadThemeNumber(RRF_RT_REG_DWORD, &value), ERROR_SUCCESS);
  EXPECT_EQ(value, 1u);

  win32::RemoveAppsUseLightTheme();
  EXPECT_EQ(ReadThemeNumber(RRF_RT_REG_DWORD, &value), ERROR_FILE_NOT_FOUND);

  win32::SetAppsUseLightThemeText(L"dark");
  // The value exists but is text, and the flags admit only a number, so the error differs from the
  // one for a removed value.
  EXPECT_EQ(ReadThemeNumber(RRF_RT_REG_DWORD, &value), ERROR_UNSUPPORTED_TYPE);
  wchar_t text[8] = {};
  DWORD size = sizeof(text);
  DWORD type = 0;
  EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, kThemeKey, L"appsuselighttheme", RRF_RT_ANY, &type,
                         text, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(std::wstring(text), L"dark");
  // Two bytes cannot hold the text, so the call fails and replaces the size with what is needed:
  // four letters and the terminator, 5 wide characters.
  size = 2;
  EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, kThemeKey, L"AppsUseLightTheme", RRF_RT_ANY, nullptr,
                         text, &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, 5 * sizeof(wchar_t));

  EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Software\\Other", L"AppsUseLightTheme", RRF_RT_ANY,
                         nullptr, nullptr, nullptr),
            ERROR_FILE_NOT_FOUND);
}

// Declared ahead because SetUp takes its address, while its body needs the complete fixture.
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Top-level windows of a class whose procedure records the messages a test looks for.
class DesktopTest : public ::testing::Test {
 protected:
  // Holds the rectangle by value, since the one that WM_DPICHANGED points to belongs to the sender
  // and is gone once the send returns.
  struct Received {
    HWND window;
    UINT message;
    WPARAM wparam;
    RECT rect;  // WM_DPICHANGED's suggestion
  };
  // Static because a window procedure has no fixture object to reach. The list therefore outlives
  // each test, and SetUp has to clear it.
  static std::vector<Received>& received() {
    static std::vector<Received> messages;
    return messages;
  }

  void SetUp() override {
    received().clear();
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = &RecordingProc;
    window_class.lpszClassName = L"DesktopTestWindow";
    ASSERT_NE(RegisterClassW(&window_class), 0);
  }
  void TearDown() override {
    // Windows go before their class, as Windows refuses to unregister a class that still has
    // windows.
    for (HWND window : windows_) DestroyWindow(window);
    UnregisterClassW(L"DesktopTestWindow", nullptr);
  }

  HWND Create(HWND parent, int x, int y, int width, int height) {
    const DWORD style = parent == nullptr ? WS_OVERLAPPEDWINDOW : WS_CHILD;
    HWND window = CreateWindowExW(0, L"DesktopTestWindow", L"", style, x, y, width, height, parent,
                                  nullptr, nullptr, nullptr);
    // Only top-level windows are noted for TearDown; destroying a parent destroys its children
    // with it.
    if (parent == nullptr) windows_.push_back(window);
    return window;
  }

  std::vector<HWND> windows_;

  friend LRESULT CALLBACK RecordingProc(HWND, UINT, WPARAM, LPARAM);
};

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Other messages, such as those sent while a window is created, stay out of the list, so tests
  // can check its exact size.
  if (message == WM_DPICHANGED || message == WM_DWMCOLORIZATIONCOLORCHANGED) {
    RECT rect{};
    // Only for this message is lparam a pointer to a rectangle; reading it for the other one,
    // which the broadcast test sends with 0, would dereference null.
    if (message == WM_DPICHANGED) rect = *reinterpret_cast<RECT*>(lparam);
    DesktopTest::received().push_back({window, message, wparam, rect});
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

TEST_F(DesktopTest, DarkTitleBarKeptWithTheWindow) {
  HWND window = Create(nullptr, 0, 0, 100, 100);
  EXPECT_FALSE(win32::UsesDarkTitleBar(window));
  BOOL dark = TRUE;
  EXPECT_EQ(DwmSetWindowAttribute(window, DWMWA_USE_IMMERSIVE_DARK_MODE, &dark, sizeof(dark)),
            S_OK);
  EXPECT_TRUE(win32::UsesDarkTitleBar(window));
  dark = FALSE;
  EXPECT_EQ(DwmSetWindowAttribute(window, DWMWA_USE_IMMERSIVE_DARK_MODE, &dark, sizeof(dark)),
            S_OK);
  EXPECT_FALSE(win32::UsesDarkTitleBar(window));

  // Three refusals: an attribute number that is not accepted, a size that is not that of a BOOL,
  // and a null window, which has an error code of its own.
  EXPECT_EQ(DwmSetWindowAttribute(window, 19, &dark, sizeof(dark)), E_INVALIDARG);
  EXPECT_EQ(DwmSetWindowAttribute(window, DWMWA_USE_IMMERSIVE_DARK_MODE, &dark, 1), E_INVALIDARG);
  EXPECT_EQ(DwmSetWindowAttribute(nullptr, DWMWA_USE_IMMERSIVE_DARK_MODE, &dark, sizeof(dark)),
            E_HANDLE);
}

TEST_F(DesktopTest, User32LookupsReachThisLayer) {
  HWND window = Create(nullptr, 0, 0, 100, 100);
  HMODULE user32 = LoadLibraryA("User32.dll");
  ASSERT_NE(user32, nullptr);
  using EnableNonClientDpiScaling = BOOL(WINAPI*)(HWND);
  // The step through void (*)() keeps GCC's -Wcast-function-type quiet, since it accepts that type
  // as a match for other function types.
  auto enable = reinterpret_cast<EnableNonClientDpiScaling>(
      reinterpret_cast<void (*)()>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
  ASSERT_NE(enable, nullptr);
  EXPECT_FALSE(win32::UsesNonClientDpiScaling(window));
  EXPECT_TRUE(enable(window));
  EXPECT_TRUE(win32::UsesNonClientDpiScaling(window));
  EXPECT_EQ(GetProcAddress(user32, "NoSuchFunction"), nullptr);
  EXPECT_TRUE(FreeLibrary(user32));
}

TEST_F(DesktopTest, BroadcastReachesTopLevelWindowsOnly) {
  HWND first = Create(nullptr, 0, 0, 100, 100);
  HWND second = Create(nullptr, 0, 0, 100, 100);
  // The child has the same class and procedure, so a broadcast that reached it would add a third
  // entry to the list.
  Create(first, 0, 0, 10, 10);
  SendMessageW(HWND_BROADCAST, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
  ASSERT_EQ(received().size(), 2u);
  EXPECT_EQ(received()[0].window, first);
  EXPECT_EQ(received()[1].window, second);
}

TEST_F(DesktopTest, MonitorDpiChangeSuggestsScaledRectangles) {
  // Fixes the starting DPI, as the scale is the new value divided by the old: 144 / 96 = 1.5.
  win32::SetMonitorDpi(96);
  HWND window = Create(nullptr, 10, 20, 1000, 500);
  win32::ChangeMonitorDpi(144);
  EXPECT_EQ(win32::MonitorDpi(), 144u);
  ASSERT_EQ(received().size(), 1u);
  EXPECT_EQ(received()[0].window, window);
  EXPECT_EQ(received()[0].wparam, MAKEWPARAM(144, 144));
  const RECT& suggested = received()[0].rect;
  EXPECT_EQ(suggested.left, 10);
  EXPECT_EQ(suggested.top, 20);
  // The origin stays and the size grows: 10 + 1000 * 1.5 = 1510, and below 20 + 500 * 1.5 = 770.
  EXPECT_EQ(suggested.right, 1510);
  EXPECT_EQ(suggested.bottom, 770);
  win32::SetMonitorDpi(96);
}

TEST_F(DesktopTest, MonitorReportsItsWorkAreaAndReachesToItsFarEdges) {
  const RECT before = win32::MonitorWorkArea();
  // The top of 40 makes the work area differ from the monitor, which still begins at 0, so the
  // checks can tell the two rectangles apart. The point 10, 10 lies above the work area but on the
  // monitor.
  win32::SetMonitorWorkArea(RECT{0, 40, 1366, 768});
  const HMONITOR monitor = MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONULL);
  ASSERT_NE(monitor, nullptr);
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(GetMonitorInfoW(monitor, &info));
  EXPECT_EQ(info.rcWork.top, 40);
  EXPECT_EQ(info.rcWork.right, 1366);
  EXPECT_EQ(info.rcMonitor.top, 0);
  EXPECT_EQ(info.rcMonitor.bottom, 768);
  EXPECT_EQ(info.dwFlags, static_cast<DWORD>(MONITORINFOF_PRIMARY));
  // Beyond the monitor only the nearest one is found.
  EXPECT_EQ(MonitorFromPoint(POINT{1366, 10}, MONITOR_DEFAULTTONULL), nullptr);
  EXPECT_EQ(MonitorFromPoint(POINT{1366, 10}, MONITOR_DEFAULTTONEAREST), monitor);

  // One byte short of the structure is refused, which shows that the caller has to fill in cbSize
  // first.
  info.cbSize = sizeof(info) - 1;
  EXPECT_FALSE(GetMonitorInfoW(monitor, &info));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  info.cbSize = sizeof(info);
  EXPECT_FALSE(GetMonitorInfoW(nullptr, &info));
  win32::SetMonitorWorkArea(before);
}

TEST_F(DesktopTest, ClassInfoAndResources) {
  HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101));
  EXPECT_NE(icon, nullptr);
  // The handle depends on the resource id alone: loading 101 twice gives equal handles, and 102
  // gives another.
  EXPECT_EQ(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101)), icon);
  EXPECT_NE(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(102)), icon);
  EXPECT_EQ(LoadIconW(nullptr, L"named"), nullptr);
  EXPECT_NE(LoadCursorW(nullptr, IDC_ARROW), nullptr);

  WNDCLASSW window_class{};
  window_class.style = CS_HREDRAW;
  window_class.lpfnWndProc = &DefWindowProcW;
  window_class.hIcon = icon;
  window_class.lpszClassName = L"ClassInfoTest";
  ASSERT_NE(RegisterClassW(&window_class), 0);
  WNDCLASSW found{};
  // Class names are matched without regard to case, so the lower-case spelling finds the class
  // registered above.
  ASSERT_TRUE(GetClassInfoW(nullptr, L"classinfotest", &found));
  EXPECT_EQ(found.style, static_cast<UINT>(CS_HREDRAW));
  EXPECT_EQ(found.hIcon, icon);
  EXPECT_TRUE(UnregisterClassW(L"ClassInfoTest", nullptr));
  EXPECT_FALSE(GetClassInfoW(nullptr, L"ClassInfoTest", &found));
}

TEST_F(DesktopTest, DefaultProcessingIsRecorded) {
  HWND window = Create(nullptr, 0, 0, 100, 100);
  SendMessageW(window, WM_FONTCHANGE, 0, 0);
  // RecordingProc does not store this message but passes it on to DefWindowProcW, which notes it
  // for the window.
  EXPECT_EQ(win32::LastDefaultMessage(window), static_cast<UINT>(WM_FONTCHANGE));
}

}  // namespace
