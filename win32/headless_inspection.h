#ifndef WIN32_HEADLESS_INSPECTION_H_
#define WIN32_HEADLESS_INSPECTION_H_

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

// What the headless window system keeps of calls that have no visible effect without a screen,
// for tests to read back. Thread-safe; a window that does not exist reads as false, WM_NULL or
// nothing painted.

namespace win32 {

// Whether DwmSetWindowAttribute last set a dark title bar on `window`.
WINUSERAPI bool UsesDarkTitleBar(HWND window);
// Whether EnableNonClientDpiScaling (found in "User32.dll") was called for `window`.
WINUSERAPI bool UsesNonClientDpiScaling(HWND window);
// The last message DefWindowProcW processed for `window`.
WINUSERAPI UINT LastDefaultMessage(HWND window);

// One TextOutW call.
struct PaintedText {
  int x = 0;  // The text's top-left corner, in the window's client coordinates.
  int y = 0;
  int height = 0;  // The selected font's character height in pixels.
  COLORREF color = 0;
  std::string text;  // UTF-8.
};

// What GDI painted into a window. A fill of part of the client area is not kept.
struct WindowPainting {
  int paint_count = 0;             // BeginPaint ... EndPaint rounds completed.
  bool has_background = false;     // Whether a fill has covered the whole client area,
  COLORREF background = 0;         // and that fill's colour.
  std::vector<PaintedText> texts;  // Text drawn since that fill, in order.
};

WINUSERAPI WindowPainting PaintedContent(HWND window);
// GDI objects made (CreateSolidBrush, CreateFontW) and not yet deleted, in the whole process.
WINUSERAPI size_t GdiObjectCount();

enum class Console { kNone, kAttached, kAllocated };
// The process's console: none, the parent's (AttachConsole) or its own (AllocConsole).
WINUSERAPI Console CurrentConsole();

// How many CoInitializeEx calls of the calling thread are not yet undone.
WINUSERAPI int ComInitializationCount();

}  // namespace win32

#endif  // WIN32_HEADLESS_INSPECTION_H_
