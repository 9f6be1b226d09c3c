#include "win32/desktop_theme.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <string>

namespace {

TEST(DesktopThemeTest, PreferenceFromGtkThemeOrSettingsFile) {
  const std::string config = ::testing::TempDir() + "desktop_theme_test";
  mkdir(config.c_str(), 0700);
  mkdir((config + "/gtk-3.0").c_str(), 0700);
  const std::string settings_file = config + "/gtk-3.0/settings.ini";
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);

  const struct {
    const char* gtk_theme;  // none: unset
    const char* settings;   // none: no file
    std::optional<bool> dark;
  } cases[] = {
      {"Adwaita:dark", nullptr, true},
      {nullptr, nullptr, std::nullopt},
      {nullptr, "[Settings]\ngtk-application-prefer-dark-theme=1\n", true},
      {nullptr, "[Settings]\ngtk-theme-name=Adwaita\ngtk-application-prefer-dark-theme = false\n",
       false},
      {"Adwaita", "[Settings]\ngtk-application-prefer-dark-theme=true\n", true},
      // The key counts only in its group, and only with a value GTK understands.
      {nullptr, "[Other]\ngtk-application-prefer-dark-theme=1\n", std::nullopt},
      {nullptr, "[Settings]\ngtk-application-prefer-dark-theme=maybe\n", std::nullopt},
  };
  for (const auto& c : cases) {
    if (c.gtk_theme == nullptr) {
      unsetenv("GTK_THEME");
    } else {
      setenv("GTK_THEME", c.gtk_theme, 1);
    }
    std::remove(settings_file.c_str());
    if (c.settings != nullptr) std::ofstream(settings_file) << c.settings;
    EXPECT_EQ(win32::DesktopPrefersDark(), c.dark)
        << (c.gtk_theme ? c.gtk_theme : "-") << " " << (c.settings ? c.settings : "-");
  }
  std::remove(settings_file.c_str());
  unsetenv("GTK_THEME");
  unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
