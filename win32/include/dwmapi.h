#ifndef WIN32_INCLUDE_DWMAPI_H_
#define WIN32_INCLUDE_DWMAPI_H_

// The desktop window manager's window attributes, as Windows declares them in <dwmapi.h>. Only
// the dark title bar is kept (read back with win32/headless_inspection.h).

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum DWMWINDOWATTRIBUTE {
  DWMWA_USE_IMMERSIVE_DARK_MODE = 20,
} DWMWINDOWATTRIBUTE;

// DWMWA_USE_IMMERSIVE_DARK_MODE takes a BOOL (cbAttribute 4): a dark title bar when true.
// E_HANDLE for a window that does not exist; E_INVALIDARG for another attribute or size.
WINUSERAPI HRESULT WINAPI DwmSetWindowAttribute(HWND hwnd, DWORD dwAttribute, LPCVOID pvAttribute,
                                                DWORD cbAttribute);

#ifdef __cplusplus
}  // extern "C"
#endif

#endif  // WIN32_INCLUDE_DWMAPI_H_
