// FirebasePluginTable: the process-wide table of Firebase plugins registered by other plugin
// libraries, by plugin name.
//
// Created empty on first use (thread-safe) and destroyed at process exit. Entries are never
// removed; a later registration under a name replaces the earlier one. The plugins are borrowed.
// The table takes no lock: it is read and written on the platform thread only, the thread of its
// first use; debug builds stop on a call from another.
#ifndef FIREBASE_CORE_PLUGIN_PLUGIN_FIREBASE_PLUGIN_TABLE_H_
#define FIREBASE_CORE_PLUGIN_PLUGIN_FIREBASE_PLUGIN_TABLE_H_

#include <string>
#include <unordered_map>

#include "base/thread_checker.h"
#include "firebase_core_plugin/plugin/flutter_firebase_plugin.h"

namespace firebase_core_windows {

class FirebasePluginTable {
 public:
  using Plugins = std::unordered_map<std::string, FlutterFirebasePlugin*>;

  static FirebasePluginTable& GetInstance();

  FirebasePluginTable(const FirebasePluginTable&) = delete;
  FirebasePluginTable& operator=(const FirebasePluginTable&) = delete;

  // Stores `plugin` (borrowed) under `plugin_name`, replacing any earlier plugin of that name.
  // A null plugin is ignored: there would be nothing to ask for constants.
  void Register(const std::string& plugin_name, FlutterFirebasePlugin* plugin);

  // Every registered plugin by name, in the table's own iteration order.
  const Plugins& plugins() const {
    platform_thread_.Check();
    return plugins_;
  }

 private:
  friend class FirebasePluginTableTestPeer;

  FirebasePluginTable() = default;

  tavrolin::ThreadChecker platform_thread_;
  Plugins plugins_ TAVROLIN_GUARDED_BY(platform_thread_);
};

}  // namespace firebase_core_windows

#endif  // FIREBASE_CORE_PLUGIN_PLUGIN_FIREBASE_PLUGIN_TABLE_H_
