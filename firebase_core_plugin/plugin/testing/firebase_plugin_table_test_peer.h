// Test access to the process-wide FirebasePluginTable, whose entries the program never removes:
// tests empty it so that no plugin of one test outlives it into the next.
// Platform (test) thread only, like the table.
#ifndef FIREBASE_CORE_PLUGIN_PLUGIN_TESTING_FIREBASE_PLUGIN_TABLE_TEST_PEER_H_
#define FIREBASE_CORE_PLUGIN_PLUGIN_TESTING_FIREBASE_PLUGIN_TABLE_TEST_PEER_H_

#include "firebase_core_plugin/plugin/firebase_plugin_table.h"

namespace firebase_core_windows {

class FirebasePluginTableTestPeer {
 public:
  // Forgets every registered plugin.
  static void Clear();
};

}  // namespace firebase_core_windows

#endif  // FIREBASE_CORE_PLUGIN_PLUGIN_TESTING_FIREBASE_PLUGIN_TABLE_TEST_PEER_H_
