/*
 * Empties the singleton's map through friend access, leaving the plugin objects alone.
 */
#include "firebase_core_plugin/plugin/testing/firebase_plugin_table_test_peer.h"

namespace firebase_core_windows {

void FirebasePluginTableTestPeer::Clear() { FirebasePluginTable::GetInstance().plugins_.clear(); }

}  // namespace firebase_core_windows
