// The test plugin library (test_plugin_library.cc), as its tests see it: the name of its
// registration function and of the plugin it registers, and the constants that plugin reports.
// Plain constants and a pure function: any thread; the loader on the test's thread.
#ifndef FIREBASE_CORE_PLUGIN_PLUGIN_TESTING_TEST_PLUGIN_LIBRARY_H_
#define FIREBASE_CORE_PLUGIN_PLUGIN_TESTING_TEST_PLUGIN_LIBRARY_H_

#include <flutter_plugin_registrar.h>

#include <string>

#include "client_wrapper/codec/encodable_value.h"

namespace firebase_core_windows::testing {

// The library's exported registration function (C linkage), found by name once it is loaded.
constexpr const char* kTestPluginRegisterFunction = "TestFirebasePluginRegisterWithRegistrar";
using TestPluginRegisterFunction = void (*)(FlutterDesktopPluginRegistrarRef registrar);

// The name the library registers its plugin under.
constexpr const char* kTestPluginName = "test_plugin_library";

// The constants the library's plugin reports for the app `app_name`.
inline flutter::EncodableMap TestPluginConstants(const std::string& app_name) {
  return {{flutter::EncodableValue("app"), flutter::EncodableValue(app_name)},
          {flutter::EncodableValue("from"), flutter::EncodableValue("test plugin library")}};
}

// Test executables only: loads the library (once per process; it then stays loaded) and returns
// its registration function, or null after a test failure saying why.
TestPluginRegisterFunction LoadTestPluginLibrary();

}  // namespace firebase_core_windows::testing

#endif  // FIREBASE_CORE_PLUGIN_PLUGIN_TESTING_TEST_PLUGIN_LIBRARY_H_
