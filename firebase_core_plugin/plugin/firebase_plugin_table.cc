/*
 * Keeps one borrowed pointer per plugin name in a function-local static, built by whichever call
 * reaches GetInstance first.
 */
#include "firebase_core_plugin/plugin/firebase_plugin_table.h"

namespace firebase_core_windows {

FirebasePluginTable& FirebasePluginTable::GetInstance() {
  static FirebasePluginTable table;
  return table;
}

void FirebasePluginTable::Register(const std::string& plugin_name, FlutterFirebasePlugin* plugin) {
  platform_thread_.Check();
  if (plugin) plugins_[plugin_name] = plugin;
}

}  // namespace firebase_core_windows
