#include "win32/desktop_theme.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "base/testing/scoped_environment.h"

namespace {

TEST(DesktopThemeTest, PreferenceFromGtkThemeOrSettingsFile) {
  // A folder of this run's own: the suite may run in several build trees at once.
  std::string config = ::testing::TempDir() + "desktop_theme_test_XXXXXX";
  ASSERT_NE(mkdtemp(config.data()), nullptr);
  mkdir((config + "/gtk-3.0").c_str(), 0700);
  const std::string settings_file = config + "/gtk-3.0/settings.ini";
  const tavrolin::ScopedEnvironment config_home("XDG_CONFIG_HOME", config);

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
    const tavrolin::ScopedEnvironment gtk_theme(
        "GTK_THEME", c.gtk_theme ? std::optional<std::string>(c.gtk_theme) : std::nullopt);
    std::remove(settings_file.c_str());
    if (c.settings != nullptr) std::ofstream(settings_file) << c.settings;
    EXPECT_EQ(win32::DesktopPrefersDark(), c.dark)
        << (c.gtk_theme ? c.gtk_theme : "-") << " " << (c.settings ? c.settings : "-");
  }
  std::filesystem::remove_all(config);
}

}  // namespace
