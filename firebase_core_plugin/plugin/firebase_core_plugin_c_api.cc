/*
 * Forwards the two registration functions to the C++ classes behind them: the engine's registrar
 * reference is turned into a registrar object for the core plugin, and a Firebase plugin goes into
 * the process-wide table.
 */
#include "firebase_core_plugin/plugin/firebase_core_plugin_c_api.h"

#include "client_wrapper/codec/error_lines.h"
#include "client_wrapper/objects/plugin_registrar_manager.h"
#include "firebase_core_plugin/plugin/firebase_core_plugin.h"
#include "firebase_core_plugin/plugin/firebase_plugin_table.h"

void FirebaseCorePluginCApiRegisterWithRegistrar(FlutterDesktopPluginRegistrarRef registrar) {
  // The function returns nothing, so a null registrar shows up only as this error line.
  if (!registrar) {
    flutter::WriteErrorLine(
        "FirebaseCorePluginCApiRegisterWithRegistrar: no registrar; the Firebase core plugin is "
        "not registered.");
    return;
  }
  firebase_core_windows::FirebaseCorePlugin::RegisterWithRegistrar(
      flutter::PluginRegistrarManager::GetInstance().GetRegistrar(registrar));
}

void RegisterFlutterFirebasePlugin(const std::string& plugin_name,
                                   firebase_core_windows::FlutterFirebasePlugin* plugin) {
  firebase_core_windows::FirebasePluginTable::GetInstance().Register(plugin_name, plugin);
}
