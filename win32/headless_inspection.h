#ifndef WIN32_HEADLESS_INSPECTION_H_
#define WIN32_HEADLESS_INSPECTION_H_

#include <windows.h>

// What the headless window system keeps of calls that have no visible effect without a screen,
// for tests to read back. Thread-safe; a window that does not exist reads as false or WM_NULL.

namespace win32 {

// Whether DwmSetWindowAttribute last set a dark title bar on `window`.
WINUSERAPI bool UsesDarkTitleBar(HWND window);
// Whether EnableNonClientDpiScaling (found in "User32.dll") was called for `window`.
WINUSERAPI bool UsesNonClientDpiScaling(HWND window);
// The last message DefWindowProcW processed for `window`.
WINUSERAPI UINT LastDefaultMessage(HWND window);

enum class Console { kNone, kAttached, kAllocated };
// The process's console: none, the parent's (AttachConsole) or its own (AllocConsole).
WINUSERAPI Console CurrentConsole();

// How many CoInitializeEx calls of the calling thread are not yet undone.
WINUSERAPI int ComInitializationCount();

}  // namespace win32

#endif  // WIN32_HEADLESS_INSPECTION_H_
