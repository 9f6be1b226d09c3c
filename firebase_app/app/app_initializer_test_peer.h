// Test access to the process-wide app-initializer registry: tests register initializers of their
// own and empty the registry afterwards, so that they pass in any order. Call only while no app is
// being added or removed.
#ifndef FIREBASE_APP_APP_APP_INITIALIZER_TEST_PEER_H_
#define FIREBASE_APP_APP_APP_INITIALIZER_TEST_PEER_H_

#include "firebase_app/app/app_initializer.h"

namespace firebase {

class AppInitializerTestPeer {
 public:
  // Forgets every registered initializer; the records themselves are not touched.
  static void UnregisterAll() { AppInitializer::UnregisterAll(); }
};

}  // namespace firebase

#endif  // FIREBASE_APP_APP_APP_INITIALIZER_TEST_PEER_H_
