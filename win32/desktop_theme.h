#ifndef WIN32_DESKTOP_THEME_H_
#define WIN32_DESKTOP_THEME_H_

#include <optional>

// The Linux desktop's light or dark preference, from cheap reads of the environment and the
// GTK settings file: no processes are started and nothing is waited for. Any thread.

namespace win32 {

// True for dark, false for light, none when the desktop states no preference that can be read.
// $GTK_THEME ending in ":dark" means dark; otherwise gtk-application-prefer-dark-theme in
// $XDG_CONFIG_HOME/gtk-3.0/settings.ini (default ~/.config) decides when present.
std::optional<bool> DesktopPrefersDark();

}  // namespace win32

#endif  // WIN32_DESKTOP_THEME_H_
