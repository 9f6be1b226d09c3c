/*
 * Empties the process-wide plugin table in place, after the table's own thread check.
 */
#include "firebase_core_plugin/plugin/testing/firebase_plugin_table_test_peer.h"

namespace firebase_core_windows {

void FirebasePluginTableTestPeer::Clear() {
  FirebasePluginTable& table = FirebasePluginTable::GetInstance();
  table.platform_thread_.Check();
  table.plugins_.clear();
}

}  // namespace firebase_core_windows
