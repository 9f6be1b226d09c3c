// What the core plugin's test application module (core_plugin_test_module.cc) sends, shared with
// the test that checks the replies. Plain values: any thread.
//
// On a message on kStartChannel the module sends, each once the previous reply has come:
//   1. initializeCore;
//   2. initializeApp kModuleAppName with ModuleAppOptions();
//   3. initializeCore again;
//   4. initializeApp kIncompleteAppName with IncompleteOptions();
// and forwards every reply's bytes on "test.relay.reply" (as the client layer's test module does).
#ifndef FIREBASE_CORE_PLUGIN_PLUGIN_TESTING_CORE_PLUGIN_TEST_MODULE_H_
#define FIREBASE_CORE_PLUGIN_PLUGIN_TESTING_CORE_PLUGIN_TEST_MODULE_H_

#include "firebase_core_plugin/messages/core_firebase_options.h"

namespace firebase_core_windows::testing {

constexpr const char* kStartChannel = "test.start";
constexpr const char* kModuleAppName = "module-app";
constexpr const char* kIncompleteAppName = "incomplete";

inline CoreFirebaseOptions ModuleAppOptions() {
  CoreFirebaseOptions options("module-key", "1:42:android:module", "42", "module-project");
  options.set_storage_bucket("module.appspot.com");
  return options;
}

// Holds an API key only: app_id and project_id are empty.
inline CoreFirebaseOptions IncompleteOptions() { return CoreFirebaseOptions("key", "", "7", ""); }

}  // namespace firebase_core_windows::testing

#endif  // FIREBASE_CORE_PLUGIN_PLUGIN_TESTING_CORE_PLUGIN_TEST_MODULE_H_
