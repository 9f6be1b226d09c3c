#ifndef WIN32_HEADLESS_SETTINGS_H_
#define WIN32_HEADLESS_SETTINGS_H_

#include <windows.h>

// Settings of the headless window system that a real Windows machine takes from its hardware,
// its user and the way the process was started. Where Linux has an equivalent it is the
// default; an executable can override it through the environment variable named below, read on
// first use; tests set it here. Thread-safe.

namespace win32 {

// The DPI of the one monitor (96 means 100% scaling). Starts at $TAVROLIN_MONITOR_DPI when
// that holds a number from 48 to 960, else at 96.
WINUSERAPI UINT MonitorDpi();
WINUSERAPI void SetMonitorDpi(UINT dpi);
// As when the user changes the monitor's scaling or moves the windows to a monitor of `dpi`:
// sets the DPI, then sends WM_DPICHANGED to every top-level window (not message-only ones) with
// MAKEWPARAM(dpi, dpi) and the suggested rectangle (same origin, size scaled from the old DPI).
WINUSERAPI void ChangeMonitorDpi(UINT dpi);
// The one monitor's work area (what the taskbar leaves of it), in physical pixels, as
// GetMonitorInfoW reports it; the monitor itself reaches from 0, 0 to the work area's right and
// bottom edges (a taskbar at its left or top edge, or none). Starts at
// $TAVROLIN_MONITOR_WORK_AREA when that holds WIDTHxHEIGHT or WIDTHxHEIGHT+LEFT+TOP (as an X
// geometry; each number from 0 to 65535, width and height from 1), else at 0, 0 sized 1920 by
// 1080.
WINUSERAPI RECT MonitorWorkArea();
WINUSERAPI void SetMonitorWorkArea(const RECT& work_area);

// The registry value "AppsUseLightTheme" under
// HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize (0 means dark).
// Starts from $TAVROLIN_APPS_USE_LIGHT_THEME when set (a decimal number is a REG_DWORD, other
// text a REG_SZ, empty text no value); else from the desktop's dark-mode preference where one is
// readable ($GTK_THEME naming a ":dark" variant, or gtk-application-prefer-dark-theme in
// $XDG_CONFIG_HOME/gtk-3.0/settings.ini); else there is no value. Changing it sends nothing:
// Windows tells the top-level windows of a switch between light and dark mode with
// WM_SETTINGCHANGE and the text "ImmersiveColorSet" as the long parameter (and of an accent
// colour change with WM_DWMCOLORIZATIONCOLORCHANGED), which a test broadcasts itself
// (SendMessageW with HWND_BROADCAST).
WINUSERAPI void SetAppsUseLightTheme(DWORD value);
// Stores a REG_SZ value of that name instead, which RegGetValueW with RRF_RT_REG_DWORD rejects.
WINUSERAPI void SetAppsUseLightThemeText(const wchar_t* text);
WINUSERAPI void RemoveAppsUseLightTheme();

// Whether the process was started from a console, which AttachConsole(ATTACH_PARENT_PROCESS)
// then joins: $TAVROLIN_PARENT_CONSOLE ("1" or "0") when set, else whether the standard output
// was a terminal when first asked.
WINUSERAPI void SetParentConsole(bool present);
// Whether a debugger is attached: $TAVROLIN_DEBUGGER_PRESENT ("1" or "0") when set, else whether
// the process is traced (TracerPid in /proc/self/status).
WINUSERAPI void SetDebuggerPresent(bool present);
// Where the output of a console made by AllocConsole goes ("CONOUT$" opens it): the file at
// $TAVROLIN_CONSOLE_OUTPUT when set, else the process's controlling terminal "/dev/tty".
// AllocConsole fails when that cannot be opened for appending.
WINUSERAPI void SetConsoleOutput(const char* path);

// The process's command line, as GetCommandLineW returns it; none goes back to the one made
// from the arguments the process was started with (see win32/process_arguments.h).
WINUSERAPI void SetCommandLine(const wchar_t* command_line);

}  // namespace win32

#endif  // WIN32_HEADLESS_SETTINGS_H_
