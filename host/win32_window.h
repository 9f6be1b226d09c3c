#ifndef HOST_WIN32_WINDOW_H_
#define HOST_WIN32_WINDOW_H_

#include <windows.h>

#include <cstdint>

#include "base/thread_checker.h"

// The base class of the program's top-level window. It registers the window class once per
// process, creates the window at a position and size given in logical pixels, scaled to the DPI
// of the monitor it appears on and fitted to that monitor's work area, routes the window's
// messages to a virtual handler, keeps one child window (the engine's view) sized to the client
// area and focused, follows the system's light or dark app theme in the title bar (at creation
// and whenever Windows announces a change), and can end the message loop when the window is
// destroyed.
//
// The object owns its native window. The window class stays registered while any Win32Window
// object exists and is unregistered when the last one is destroyed, not at WM_DESTROY.
//
// Platform thread only (the thread that runs the message loop and made the object; debug builds
// stop on a call from another); the process-wide window count and class registration are not
// locked, and belong to the thread of the first window. Failures are results: Create returns false,
// without a message, when the window cannot be created or OnCreate refuses it.
class Win32Window {
 public:
  // In logical pixels (96 DPI units).
  struct Point {
    Point(int32_t x, int32_t y) : x(x), y(y) {}
    int32_t x;
    int32_t y;
  };

  // In logical pixels (96 DPI units).
  struct Size {
    Size(int32_t width, int32_t height) : width(width), height(height) {}
    int32_t width;
    int32_t height;
  };

  Win32Window();
  virtual ~Win32Window();

  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  // Creates the window, hidden, with `title` at `origin` and `size` scaled to the DPI of the
  // monitor nearest to `origin` (truncated toward zero), after destroying any window this object
  // had. Where that monitor's work area is smaller than the scaled frame, the frame shrinks to
  // it; a frame reaching beyond the work area moves inside it, so the caption is on the screen.
  // Returns true when the window exists and OnCreate accepted it.
  bool Create(const wchar_t* title, const Point& origin, const Size& size);

  // Shows the window in its normal state; returns whether it was visible before.
  bool Show();

  // Calls OnDestroy, destroys the native window, and unregisters the window class when no
  // window objects remain.
  void Destroy();

  // Makes `content` the only child of the window, fitted to the client area and focused.
  void SetChildContent(HWND content);

  // The native window; none before Create and after the window is destroyed.
  HWND GetHandle() const {
    platform_thread_.Check();
    return window_handle_;
  }

  // When set, destroying the window posts the quit message (code 0), ending the message loop.
  void SetQuitOnClose(bool quit_on_close) {
    platform_thread_.Check();
    quit_on_close_ = quit_on_close;
  }

  // The client rectangle of the window.
  RECT GetClientArea() const;

  // Makes the title bar of `window` dark or light as the app theme setting says; leaves it
  // unchanged when the setting cannot be read.
  static void UpdateTheme(HWND window);

 protected:
  // Handles a message of the window. The base handles destruction, DPI changes, resizing,
  // activation and theme changes, and gives every other message default processing.
  virtual LRESULT HandleWindowMessage(HWND window, UINT message, WPARAM wparam,
                                      LPARAM lparam) noexcept;

  // Called once the native window exists; returning false makes Create fail. The base accepts.
  virtual bool OnCreate();

  // Called when the window is being destroyed. The base does nothing.
  virtual void OnDestroy();

  // The thread that made the object; subclasses guard their own thread-owned state with it.
  tavrolin::ThreadChecker platform_thread_;

 private:
  friend class WindowClassRegistrar;

  // The window procedure of the class: binds the object to its window on WM_NCCREATE and hands
  // every later message to HandleWindowMessage.
  static LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;

  // The object bound to `window`, or none.
  static Win32Window* GetThisFromHandle(HWND window) noexcept;

  bool quit_on_close_ TAVROLIN_GUARDED_BY(platform_thread_) = false;
  HWND window_handle_ TAVROLIN_GUARDED_BY(platform_thread_) = nullptr;
  HWND child_content_ TAVROLIN_GUARDED_BY(platform_thread_) = nullptr;
};

#endif  // HOST_WIN32_WINDOW_H_
