/*
 * Finds out whether the desktop prefers a dark theme, from GTK_THEME first and then the GTK 3
 * settings file. A GTK_THEME ending in ":dark" settles it; other values fall through to the file
 * rather than meaning light. An empty result means that no preference was found, which callers
 * must keep apart from false.
 */
#include "win32/desktop_theme.h"

#include <fstream>
#include <optional>
#include <string>

#include "base/environment.h"

namespace win32 {
namespace {

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  // A non-blank character exists here, so the second search cannot fail.
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::optional<std::string> GtkSettingsPath() {
  if (std::optional<std::string> config = tavrolin::EnvironmentValue("XDG_CONFIG_HOME")) {
    // An empty XDG_CONFIG_HOME counts as unset and falls back to HOME.
    if (!config->empty()) return *config + "/gtk-3.0/settings.ini";
  }
  std::optional<std::string> home = tavrolin::EnvironmentValue("HOME");
  if (!home || home->empty()) return std::nullopt;
  return *home + "/.config/gtk-3.0/settings.ini";
}

// gtk-application-prefer-dark-theme from the [Settings] group of the GTK settings file.
std::optional<bool> GtkPrefersDark() {
  const std::optional<std::string> path = GtkSettingsPath();
  if (!path) return std::nullopt;
  std::ifstream settings(*path);
  std::string line;
  bool in_settings_group = false;
  while (std::getline(settings, line)) {
    line = Trimmed(line);
    if (!line.empty() && line[0] == '[') {
      in_settings_group = line == "[Settings]";
      continue;
    }
    const size_t equals = line.find('=');
    if (!in_settings_group || equals == std::string::npos ||
        Trimmed(line.substr(0, equals)) != "gtk-application-prefer-dark-theme") {
      continue;
    }
    const std::string value = Trimmed(line.substr(equals + 1));
    if (value == "1" || value == "true") return true;
    if (value == "0" || value == "false") return false;
    // The first entry for the key decides: an unknown value ends the search, even if a later line
    // repeats the key.
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<bool> DesktopPrefersDark() {
  if (std::optional<std::string> theme = tavrolin::EnvironmentValue("GTK_THEME")) {
    if (EndsWith(*theme, ":dark")) return true;
  }
  return GtkPrefersDark();
}

}  // namespace win32
