// What the plugin libraries' tests share: the eleven substitute plugin libraries, each with its
// registration function and the file name the application's plugin table gives it.
#ifndef PLUGINS_SUBSTITUTE_PLUGIN_LIBRARIES_TEST_H_
#define PLUGINS_SUBSTITUTE_PLUGIN_LIBRARIES_TEST_H_

#include <flutter_plugin_registrar.h>
#include <gtest/gtest.h>

#include <string>

#include "plugins/substitute_plugins.h"
#include "plugins/testing/library_exports.h"

namespace plugins {

struct PluginLibrary {
  const char* registrar_name;
  const char* function_name;
  void (*function)(FlutterDesktopPluginRegistrarRef);
  const char* file_name;  // without the platform's prefix and suffix
};

#define PLUGIN_LIBRARY(name, file) \
  PluginLibrary { #name, #name "RegisterWithRegistrar", name##RegisterWithRegistrar, file }

inline const PluginLibrary kPluginLibraries[] = {
    PLUGIN_LIBRARY(AudioplayersWindowsPlugin, "audioplayers_windows_plugin"),
    PLUGIN_LIBRARY(FileSelectorWindows, "file_selector_windows_plugin"),
    PLUGIN_LIBRARY(FlutterInappwebviewWindowsPluginCApi, "flutter_inappwebview_windows_plugin"),
    PLUGIN_LIBRARY(FlutterSecureStorageWindowsPlugin, "flutter_secure_storage_windows_plugin"),
    PLUGIN_LIBRARY(GalPluginCApi, "gal_plugin"),
    PLUGIN_LIBRARY(PermissionHandlerWindowsPlugin, "permission_handler_windows_plugin"),
    PLUGIN_LIBRARY(PrintBluetoothThermalPluginCApi, "print_bluetooth_thermal_plugin"),
    PLUGIN_LIBRARY(PrintingPlugin, "printing_plugin"),
    PLUGIN_LIBRARY(SharePlusWindowsPluginCApi, "share_plus_plugin"),
    PLUGIN_LIBRARY(UrlLauncherWindows, "url_launcher_windows_plugin"),
    PLUGIN_LIBRARY(WindowsPrinterPluginCApi, "windows_printer_plugin"),
};

#undef PLUGIN_LIBRARY

// Expects the file of each library to be named `prefix`, its name, `suffix`.
inline void ExpectFileNames(const std::string& prefix, const std::string& suffix) {
  for (const PluginLibrary& library : kPluginLibraries) {
    SCOPED_TRACE(library.registrar_name);
    const void* function = reinterpret_cast<const void*>(library.function);
    EXPECT_EQ(plugins_testing::ExportsOfLibraryHolding(function).file_name,
              prefix + library.file_name + suffix);
  }
}

}  // namespace plugins

#endif  // PLUGINS_SUBSTITUTE_PLUGIN_LIBRARIES_TEST_H_
