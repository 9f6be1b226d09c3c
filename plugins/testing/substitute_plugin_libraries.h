// Test table: the eleven substitute plugin libraries, each with its registration function and the
// file name the application's plugin table gives it.
#ifndef PLUGINS_TESTING_SUBSTITUTE_PLUGIN_LIBRARIES_H_
#define PLUGINS_TESTING_SUBSTITUTE_PLUGIN_LIBRARIES_H_

#include <flutter_plugin_registrar.h>

#include "plugins/substitute_plugins.h"

namespace plugins_testing {

// The strings and the pointer of a row come from one macro argument, so a function's name as text
// matches the function beside it; file_name alone is typed by hand.
struct PluginLibrary {
  const char* registrar_name;
  const char* function_name;
  void (*function)(FlutterDesktopPluginRegistrarRef);
  const char* file_name;  // without the platform's prefix and suffix
};

// For GalPluginCApi, # gives "GalPluginCApi", which joins the literal after it into
// "GalPluginCApiRegisterWithRegistrar", and ## gives the function of that name, which must already
// be declared. The file is a separate argument because it doesn't follow from the name:
// SharePlusWindowsPluginCApi goes with share_plus_plugin.
#define PLUGINS_TESTING_LIBRARY(name, file) \
  PluginLibrary { #name, #name "RegisterWithRegistrar", name##RegisterWithRegistrar, file }

// With inline, the translation units that include this header share one array; const alone would
// give each its own.
inline const PluginLibrary kPluginLibraries[] = {
    PLUGINS_TESTING_LIBRARY(AudioplayersWindowsPlugin, "audioplayers_windows_plugin"),
    PLUGINS_TESTING_LIBRARY(FileSelectorWindows, "file_selector_windows_plugin"),
    PLUGINS_TESTING_LIBRARY(FlutterInappwebviewWindowsPluginCApi,
                            "flutter_inappwebview_windows_plugin"),
    PLUGINS_TESTING_LIBRARY(FlutterSecureStorageWindowsPlugin,
                            "flutter_secure_storage_windows_plugin"),
    PLUGINS_TESTING_LIBRARY(GalPluginCApi, "gal_plugin"),
    PLUGINS_TESTING_LIBRARY(PermissionHandlerWindowsPlugin, "permission_handler_windows_plugin"),
    PLUGINS_TESTING_LIBRARY(PrintBluetoothThermalPluginCApi, "print_bluetooth_thermal_plugin"),
    PLUGINS_TESTING_LIBRARY(PrintingPlugin, "printing_plugin"),
    PLUGINS_TESTING_LIBRARY(SharePlusWindowsPluginCApi, "share_plus_plugin"),
    PLUGINS_TESTING_LIBRARY(UrlLauncherWindows, "url_launcher_windows_plugin"),
    PLUGINS_TESTING_LIBRARY(WindowsPrinterPluginCApi, "windows_printer_plugin"),
};

#undef PLUGINS_TESTING_LIBRARY

}  // namespace plugins_testing

#endif  // PLUGINS_TESTING_SUBSTITUTE_PLUGIN_LIBRARIES_H_
