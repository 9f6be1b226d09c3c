#ifndef WIN32_HEADLESS_SETTINGS_H_
#define WIN32_HEADLESS_SETTINGS_H_

#include <windows.h>

// Settings of the headless window system that a real Windows machine takes from its hardware
// and the user. Tests set them here; an executable takes them from the environment on first
// use. Thread-safe.

namespace win32 {

// The DPI of the one monitor (96 means 100% scaling). Starts at $TAVROLIN_MONITOR_DPI when
// that holds a number from 48 to 960, else at 96.
WINUSERAPI UINT MonitorDpi();
WINUSERAPI void SetMonitorDpi(UINT dpi);

}  // namespace win32

#endif  // WIN32_HEADLESS_SETTINGS_H_
