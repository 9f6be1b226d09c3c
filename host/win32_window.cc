#include "host/win32_window.h"

// <windows.h> (through win32_window.h) comes first: <dwmapi.h> relies on it.
#include <dwmapi.h>
#include <flutter_windows.h>

#include <algorithm>
#include <cwchar>

#include "host/resources/resource.h"

namespace {

constexpr wchar_t kWindowClassName[] = L"FLUTTER_RUNNER_WIN32_WINDOW";

// Where Windows keeps the app theme: 0 means dark, anything else light.
constexpr wchar_t kThemeKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t kThemeValue[] = L"AppsUseLightTheme";

// The long parameter of the WM_SETTINGCHANGE that Windows sends when the user switches between
// light and dark mode.
constexpr wchar_t kColorSetChange[] = L"ImmersiveColorSet";

// DWMWA_USE_IMMERSIVE_DARK_MODE; older SDK headers (mingw-w64's among them) do not name it.
constexpr DWORD kUseImmersiveDarkMode = 20;

// Whether a WM_SETTINGCHANGE long parameter, a setting's name or none, names the colour set.
bool IsColorSetChange(LPARAM lparam) {
  const auto* setting = reinterpret_cast<const wchar_t*>(lparam);
  return setting != nullptr && std::wcscmp(setting, kColorSetChange) == 0;
}

using EnableNonClientDpiScalingFunction = BOOL(WINAPI*)(HWND);

// Scales the non-client area (title bar, borders) with the monitor's DPI. Windows without the
// function (before Windows 10 1607) are skipped silently.
void EnableFullDpiSupportIfAvailable(HWND window) {
  HMODULE user32 = LoadLibraryA("User32.dll");
  if (user32 == nullptr) return;
  // Looked up at run time, because a direct import would keep the program from starting on a
  // Windows without the function.
  auto enable = reinterpret_cast<EnableNonClientDpiScalingFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
  if (enable != nullptr) enable(window);
  FreeLibrary(user32);
}

// Logical pixels to physical ones, truncated toward zero.
int Scale(int32_t logical, double scale_factor) { return static_cast<int>(logical * scale_factor); }

// `frame` shrunk to the work area of `monitor` where it is larger, then moved as little as
// needed to lie inside it, so that its caption and caption buttons are on the screen. A frame
// that fits stays as it is; so does every frame when the work area cannot be read.
RECT FitIntoWorkArea(const RECT& frame, HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (!GetMonitorInfoW(monitor, &info)) return frame;
  const RECT& work = info.rcWork;
  const LONG width = std::min(frame.right - frame.left, work.right - work.left);
  const LONG height = std::min(frame.bottom - frame.top, work.bottom - work.top);
  const LONG left = std::clamp(frame.left, work.left, work.right - width);
  const LONG top = std::clamp(frame.top, work.top, work.bottom - height);
  return RECT{left, top, left + width, top + height};
}

}  // namespace

// Counts the Win32Window objects alive in the process, registers the window class on first use
// and unregisters it once no window objects remain. Made on first use and never freed; belongs to
// the thread of that use.
class WindowClassRegistrar {
 public:
  static WindowClassRegistrar& GetInstance() {
    static WindowClassRegistrar* const instance = new WindowClassRegistrar();
    return *instance;
  }

  void AddWindow() {
    platform_thread_.Check();
    ++window_count_;
  }
  void RemoveWindow() {
    platform_thread_.Check();
    --window_count_;
  }

  // The class name, registering the class first when it is not registered. The registration
  // result is not checked: a failed registration shows as a failed creation.
  const wchar_t* GetWindowClass() {
    platform_thread_.Check();
    if (!class_registered_) {
      WNDCLASSW window_class{};
      window_class.style = CS_HREDRAW | CS_VREDRAW;
      window_class.lpfnWndProc = &Win32Window::WndProc;
      window_class.cbClsExtra = 0;
      window_class.cbWndExtra = 0;
      window_class.hInstance = GetModuleHandleW(nullptr);
      window_class.hIcon = LoadIconW(window_class.hInstance, MAKEINTRESOURCEW(IDI_APP_ICON));
      window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
      window_class.hbrBackground = nullptr;
      window_class.lpszMenuName = nullptr;
      window_class.lpszClassName = kWindowClassName;
      RegisterClassW(&window_class);
      class_registered_ = true;
    }
    return kWindowClassName;
  }

  // Unregisters the class when no window objects remain.
  void UnregisterIfUnused() {
    platform_thread_.Check();
    if (window_count_ != 0) return;
    UnregisterClassW(kWindowClassName, nullptr);
    class_registered_ = false;
  }

 private:
  WindowClassRegistrar() = default;

  tavrolin::ThreadChecker platform_thread_;
  bool class_registered_ TAVROLIN_GUARDED_BY(platform_thread_) = false;
  int window_count_ TAVROLIN_GUARDED_BY(platform_thread_) = 0;
};

Win32Window::Win32Window() { WindowClassRegistrar::GetInstance().AddWindow(); }

Win32Window::~Win32Window() {
  WindowClassRegistrar::GetInstance().RemoveWindow();
  Destroy();
}

bool Win32Window::Create(const wchar_t* title, const Point& origin, const Size& size) {
  platform_thread_.Check();
  Destroy();
  const wchar_t* window_class = WindowClassRegistrar::GetInstance().GetWindowClass();

  const POINT target_point{static_cast<LONG>(origin.x), static_cast<LONG>(origin.y)};
  HMONITOR monitor = MonitorFromPoint(target_point, MONITOR_DEFAULTTONEAREST);
  const UINT dpi = FlutterDesktopGetDpiForMonitor(monitor);
  const double scale_factor = dpi / 96.0;

  const LONG left = Scale(origin.x, scale_factor);
  const LONG top = Scale(origin.y, scale_factor);
  const RECT frame = FitIntoWorkArea(RECT{left, top, left + Scale(size.width, scale_factor),
                                          top + Scale(size.height, scale_factor)},
                                     monitor);

  HWND window = CreateWindowExW(0, window_class, title, WS_OVERLAPPEDWINDOW, frame.left, frame.top,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                nullptr, GetModuleHandleW(nullptr), this);
  if (window == nullptr) return false;
  UpdateTheme(window);
  return OnCreate();
}

bool Win32Window::Show() {
  platform_thread_.Check();
  return ShowWindow(window_handle_, SW_SHOWNORMAL);
}

void Win32Window::Destroy() {
  platform_thread_.Check();
  OnDestroy();
  if (window_handle_ != nullptr) {
    DestroyWindow(window_handle_);
    window_handle_ = nullptr;
  }
  WindowClassRegistrar::GetInstance().UnregisterIfUnused();
}

void Win32Window::SetChildContent(HWND content) {
  platform_thread_.Check();
  child_content_ = content;
  SetParent(content, window_handle_);
  const RECT frame = GetClientArea();
  MoveWindow(content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
             TRUE);
  SetFocus(child_content_);
}

RECT Win32Window::GetClientArea() const {
  platform_thread_.Check();
  RECT frame{};
  GetClientRect(window_handle_, &frame);
  return frame;
}

void Win32Window::UpdateTheme(HWND window) {
  DWORD light_mode = 0;
  DWORD light_mode_size = sizeof(light_mode);
  // The type filter makes a value that is not a DWORD fail, so the title bar then stays as it is.
  const LSTATUS result = RegGetValueW(HKEY_CURRENT_USER, kThemeKey, kThemeValue, RRF_RT_REG_DWORD,
                                      nullptr, &light_mode, &light_mode_size);
  if (result != ERROR_SUCCESS) return;
  const BOOL dark_mode = light_mode == 0;
  DwmSetWindowAttribute(window, kUseImmersiveDarkMode, &dark_mode, sizeof(dark_mode));
}

LRESULT CALLBACK Win32Window::WndProc(HWND window, UINT message, WPARAM wparam,
                                      LPARAM lparam) noexcept {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    EnableFullDpiSupportIfAvailable(window);
    auto* that = static_cast<Win32Window*>(create->lpCreateParams);
    that->platform_thread_.Check();
    that->window_handle_ = window;
    return DefWindowProcW(window, message, wparam, lparam);
  }
  if (Win32Window* that = GetThisFromHandle(window)) {
    return that->HandleWindowMessage(window, message, wparam, lparam);
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

Win32Window* Win32Window::GetThisFromHandle(HWND window) noexcept {
  return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT Win32Window::HandleWindowMessage(HWND window, UINT message, WPARAM wparam,
                                         LPARAM lparam) noexcept {
  platform_thread_.Check();
  switch (message) {
    case WM_DESTROY:
      window_handle_ = nullptr;
      Destroy();
      if (quit_on_close_) PostQuitMessage(0);
      return 0;

    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(window, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }

    case WM_SIZE: {
      const RECT frame = GetClientArea();
      if (child_content_ != nullptr) {
        MoveWindow(child_content_, frame.left, frame.top, frame.right - frame.left,
                   frame.bottom - frame.top, TRUE);
      }
      return 0;
    }

    case WM_ACTIVATE:
      if (child_content_ != nullptr) SetFocus(child_content_);
      return 0;

    case WM_DWMCOLORIZATIONCOLORCHANGED:
      UpdateTheme(window);
      return 0;

    case WM_SETTINGCHANGE:
      if (IsColorSetChange(lparam)) {
        UpdateTheme(window);
        return 0;
      }
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

bool Win32Window::OnCreate() { return true; }

void Win32Window::OnDestroy() {}
