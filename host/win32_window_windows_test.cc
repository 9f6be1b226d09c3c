// Host window cases that need what only Windows (or Wine) has: the app theme in the real
// registry, which Windows reads as RegGetValueW does.
//
// No call reads the dark title-bar attribute back (Wine's desktop window manager only accepts
// it), so the case puts a recorder into this executable's import of DwmSetWindowAttribute, which
// the host's calls go through. It writes the theme value into the registry only under Wine, in
// the suite's own prefix, and puts the old value back: on Windows that value switches the
// user's whole desktop between light and dark.
#include <dwmapi.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <memory>
#include <optional>

#include "host/testing/win32_window_fixture.h"
#include "host/win32_window.h"

using DwmSetWindowAttributeFunction = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
// The executable's import slot of the function (mingw-w64's import libraries name it so).
extern "C" DwmSetWindowAttributeFunction __imp_DwmSetWindowAttribute;

namespace host_testing {
namespace {

constexpr wchar_t kThemeKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t kThemeValue[] = L"AppsUseLightTheme";
constexpr DWORD kUseImmersiveDarkMode = 20;

bool RunsUnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// The dark-mode flag each window was given last.
std::map<HWND, bool>& RecordedTitleBars() {
  static std::map<HWND, bool> recorded;
  return recorded;
}

DwmSetWindowAttributeFunction original_set_attribute = nullptr;

HRESULT WINAPI RecordingSetAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size) {
  if (attribute == kUseImmersiveDarkMode && value != nullptr && size == sizeof(BOOL)) {
    RecordedTitleBars()[window] = *static_cast<const BOOL*>(value) != FALSE;
  }
  return original_set_attribute(window, attribute, value, size);
}

// Points the import slot at `function`.
void SetImport(DwmSetWindowAttributeFunction function) {
  DWORD protection = 0;
  void* slot = &__imp_DwmSetWindowAttribute;
  ASSERT_TRUE(VirtualProtect(slot, sizeof(function), PAGE_READWRITE, &protection));
  __imp_DwmSetWindowAttribute = function;
  VirtualProtect(slot, sizeof(function), protection, &protection);
}

std::optional<DWORD> ReadTheme() {
  DWORD value = 0;
  DWORD size = sizeof(value);
  if (RegGetValueW(HKEY_CURRENT_USER, kThemeKey, kThemeValue, RRF_RT_REG_DWORD, nullptr, &value,
                   &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return value;
}

void WriteTheme(std::optional<DWORD> value) {
  if (value) {
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kThemeKey, kThemeValue, REG_DWORD, &*value,
                              sizeof(*value)),
              ERROR_SUCCESS);
  } else {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kThemeKey, kThemeValue);
  }
}

class Win32WindowWindowsTest : public Win32WindowTest {
 protected:
  void SetUp() override {
    if (!RunsUnderWine()) GTEST_SKIP() << "would switch the user's own desktop theme";
    Win32WindowTest::SetUp();
    theme_before_ = ReadTheme();
    original_set_attribute = __imp_DwmSetWindowAttribute;
    SetImport(&RecordingSetAttribute);
    RecordedTitleBars().clear();
  }
  void TearDown() override {
    if (original_set_attribute == nullptr) return;
    SetImport(original_set_attribute);
    original_set_attribute = nullptr;
    WriteTheme(theme_before_);
    Win32WindowTest::TearDown();
  }

  // The dark-mode flag the window was given last; none when it was given none.
  static std::optional<bool> TitleBarOf(HWND window) {
    auto it = RecordedTitleBars().find(window);
    if (it == RecordedTitleBars().end()) return std::nullopt;
    return it->second;
  }

 private:
  std::optional<DWORD> theme_before_;
};

TEST_F(Win32WindowWindowsTest, ThemeSwitchWhileOpenAppliesOnTheColorSetSettingChange) {
  WriteTheme(1);
  std::unique_ptr<TestWindow> window = MakeWindow();
  HWND handle = window->GetHandle();
  EXPECT_EQ(TitleBarOf(handle), std::optional<bool>(false));

  WriteTheme(0);
  SendMessageW(handle, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
  EXPECT_EQ(TitleBarOf(handle), std::optional<bool>(false));
  SendMessageW(handle, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"));
  EXPECT_EQ(TitleBarOf(handle), std::optional<bool>(true));

  WriteTheme(1);
  SendMessageW(handle, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
  EXPECT_EQ(TitleBarOf(handle), std::optional<bool>(false));
}

}  // namespace
}  // namespace host_testing
