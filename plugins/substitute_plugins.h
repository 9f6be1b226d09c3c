// The registration functions of the eleven plugin libraries the host links against, one function
// per library (libaudioplayers_windows_plugin.so / audioplayers_windows_plugin.dll, ...).
//
// Each takes the engine registrar the host obtained for the plugin's name and sets the plugin up
// on that registrar; the registrar owns the plugin until the engine destroys it. Call on the
// platform thread, once per engine. No failure is reported: a function always returns.
#ifndef PLUGINS_SUBSTITUTE_PLUGINS_H_
#define PLUGINS_SUBSTITUTE_PLUGINS_H_

#include <flutter_plugin_registrar.h>
#include "plugins/substitute_plugin_export.h"

#ifdef __cplusplus
extern "C" {
#endif

SUBSTITUTE_PLUGIN_EXPORT void AudioplayersWindowsPluginRegisterWithRegistrar(
    FlutterDesktopPluginRegistrarRef registrar);
SUBSTITUTE_PLUGIN_EXPORT void FileSelectorWindowsRegisterWithRegistrar(
    FlutterDesktopPluginRegistrarRef registrar);
SUBSTITUTE_PLUGIN_EXPORT void FlutterInappwebviewWindowsPluginCApiRegisterWithRegistrar(
    FlutterDesktopPluginRegistrarRef registrar);
SUBSTITUTE_PLUGIN_EXPORT void FlutterSecureStorageWindowsPluginRegisterWithRegistrar(
    FlutterDesktopPluginRegistrarRef registrar);
SUBSTITUTE_PLUGIN_EXPORT void GalPluginCApiRegisterWithRegistrar(
    FlutterDesktopPluginRegistrarRef registrar);
SUBSTITUTE_PLUGIN_EXPORT void PermissionHandlerWindowsPluginRegisterWithRegistrar(
    FlutterDesktopPluginRegistrarRef registrar);
SUBSTITUTE_PLUGIN_EXPORT void PrintBluetoothThermalPluginCApiRegisterWithRegistrar(
    FlutterDesktopPluginRegistrarRef registrar);
SUBSTITUTE_PLUGIN_EXPORT void PrintingPluginRegisterWithRegistrar(
    FlutterDesktopPluginRegistrarRef registrar);
SUBSTITUTE_PLUGIN_EXPORT void SharePlusWindowsPluginCApiRegisterWithRegistrar(
    FlutterDesktopPluginRegistrarRef registrar);
SUBSTITUTE_PLUGIN_EXPORT void UrlLauncherWindowsRegisterWithRegistrar(
    FlutterDesktopPluginRegistrarRef registrar);
SUBSTITUTE_PLUGIN_EXPORT void WindowsPrinterPluginCApiRegisterWithRegistrar(
    FlutterDesktopPluginRegistrarRef registrar);

#ifdef __cplusplus
}  // extern "C"
#endif

#endif  // PLUGINS_SUBSTITUTE_PLUGINS_H_
