// The desktop window manager: the dark title bar, kept with the window.

#include <dwmapi.h>
#include <windows.h>

#include "win32/headless_backend.h"
#include "win32/headless_inspection.h"

namespace win32 {

// Also false when the backend cannot supply the window's state.
bool UsesDarkTitleBar(HWND window) {
  Window state;
  return HeadlessBackend::Instance().GetWindow(window, &state) && state.dark_title_bar;
}

}  // namespace win32

extern "C" {

HRESULT WINAPI DwmSetWindowAttribute(HWND hwnd, DWORD dwAttribute, LPCVOID pvAttribute,
                                     DWORD cbAttribute) {
  // The size is checked before the value is read, so a buffer of another size is never read as a
  // BOOL.
  if (dwAttribute != DWMWA_USE_IMMERSIVE_DARK_MODE || pvAttribute == nullptr ||
      cbAttribute != sizeof(BOOL)) {
    return E_INVALIDARG;
  }
  // Any non-zero BOOL counts as dark, not just TRUE.
  const bool dark = *static_cast<const BOOL*>(pvAttribute) != FALSE;
  const bool live = win32::HeadlessBackend::Instance().UpdateWindow(
      hwnd, [dark](win32::Window& window) { window.dark_title_bar = dark; });
  return live ? S_OK : E_HANDLE;
}

}  // extern "C"
