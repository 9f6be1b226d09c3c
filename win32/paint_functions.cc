// Painting: update regions (whole windows, headless), WM_PAINT's BeginPaint and EndPaint.

#include <windows.h>

#include "win32/gdi_table.h"
#include "win32/headless_backend.h"
#include "win32/headless_inspection.h"

using win32::HeadlessBackend;
using win32::Window;

namespace win32 {

WindowPainting PaintedContent(HWND window) {
  // The record is returned by value, so it does not follow later painting; a window that is gone
  // gives an empty one.
  Window state;
  return HeadlessBackend::Instance().GetWindow(window, &state) ? state.painting : WindowPainting();
}

}  // namespace win32

extern "C" {

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* /*lpRect*/, BOOL /*bErase*/) {
  HeadlessBackend& backend = HeadlessBackend::Instance();
  DWORD thread_id = 0;
  // The owner's id is copied in the same update that sets the flag, which saves a second lookup
  // that could fail.
  const bool live = backend.UpdateWindow(hWnd, [&thread_id](Window& window) {
    window.needs_paint = true;
    thread_id = window.thread_id;
  });
  if (!live) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The window's thread may be waiting in GetMessageW for just this.
  if (auto queue = backend.QueueOfThread(thread_id)) queue->signal().Notify();
  return TRUE;
}

HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  RECT client{};
  if (lpPaint == nullptr || !GetClientRect(hWnd, &client)) return nullptr;
  // Cleared before the caller draws, so an InvalidateRect that comes during painting sets the flag
  // again and is not lost.
  HeadlessBackend::Instance().UpdateWindow(hWnd,
                                           [](Window& window) { window.needs_paint = false; });
  *lpPaint = PAINTSTRUCT{};
  lpPaint->hdc = win32::GdiTable::Instance().OpenContext(hWnd);
  lpPaint->rcPaint = client;
  return lpPaint->hdc;
}

BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
  // The paint is counted only once its context has closed; a BeginPaint without its EndPaint
  // leaves paint_count as it was.
  if (lpPaint == nullptr || !win32::GdiTable::Instance().CloseContext(lpPaint->hdc)) return FALSE;
  HeadlessBackend::Instance().UpdateWindow(hWnd,
                                           [](Window& window) { ++window.painting.paint_count; });
  return TRUE;
}

}  // extern "C"
