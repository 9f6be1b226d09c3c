/*
 * Connects the native plugins to the engine by passing each plugin's registration function a
 * registrar that the registry returns for that plugin's name.
 */
#include "host/plugin_registrant.h"

#include "firebase_core_plugin/plugin/firebase_core_plugin_c_api.h"
#include "plugins/substitute_plugins.h"

// The registry is used without a null check, so the caller must have an engine by then;
// FlutterWindow::OnCreate tests GetEngine() first.
void RegisterPlugins(flutter::PluginRegistry* registry) {
  AudioplayersWindowsPluginRegisterWithRegistrar(
      registry->GetPluginRegistrar("AudioplayersWindowsPlugin"));
  // Each name is its function's name without the RegisterWithRegistrar ending, here
  // "FileSelectorWindows". The compiler cannot check this pairing, so a mistyped name still
  // builds.
  FileSelectorWindowsRegisterWithRegistrar(registry->GetPluginRegistrar("FileSelectorWindows"));
  FirebaseCorePluginCApiRegisterWithRegistrar(
      registry->GetPluginRegistrar("FirebaseCorePluginCApi"));
  FlutterInappwebviewWindowsPluginCApiRegisterWithRegistrar(
      registry->GetPluginRegistrar("FlutterInappwebviewWindowsPluginCApi"));
  FlutterSecureStorageWindowsPluginRegisterWithRegistrar(
      registry->GetPluginRegistrar("FlutterSecureStorageWindowsPlugin"));
  GalPluginCApiRegisterWithRegistrar(registry->GetPluginRegistrar("GalPluginCApi"));
  PermissionHandlerWindowsPluginRegisterWithRegistrar(
      registry->GetPluginRegistrar("PermissionHandlerWindowsPlugin"));
  PrintBluetoothThermalPluginCApiRegisterWithRegistrar(
      registry->GetPluginRegistrar("PrintBluetoothThermalPluginCApi"));
  PrintingPluginRegisterWithRegistrar(registry->GetPluginRegistrar("PrintingPlugin"));
  SharePlusWindowsPluginCApiRegisterWithRegistrar(
      registry->GetPluginRegistrar("SharePlusWindowsPluginCApi"));
  UrlLauncherWindowsRegisterWithRegistrar(registry->GetPluginRegistrar("UrlLauncherWindows"));
  WindowsPrinterPluginCApiRegisterWithRegistrar(
      registry->GetPluginRegistrar("WindowsPrinterPluginCApi"));
}
