// A Firebase plugin library for tests, linked against the executable that carries the core
// plugin. Its registration function registers its plugin through RegisterFlutterFirebasePlugin,
// which the dynamic loader resolves against the executable's exports.
#include "firebase_core_plugin/plugin/testing/test_plugin_library.h"

#include "firebase_app/app/app.h"
#include "firebase_core_plugin/plugin/firebase_core_plugin_c_api.h"
#include "firebase_core_plugin/plugin/flutter_firebase_plugin.h"

namespace {

using firebase_core_windows::testing::TestPluginConstants;

class TestPlugin : public firebase_core_windows::FlutterFirebasePlugin {
 public:
  flutter::EncodableMap ConstantsForApp(firebase::App* app) override {
    return TestPluginConstants(app->name());
  }
  void OnCoreReinitialized() override {}
};

}  // namespace

// Exported with the library's default visibility. The plugin lives as long as the library stays
// loaded, which the tests ensure for the whole run.
extern "C" void TestFirebasePluginRegisterWithRegistrar(
    FlutterDesktopPluginRegistrarRef /*registrar*/) {
  static TestPlugin plugin;
  RegisterFlutterFirebasePlugin(firebase_core_windows::testing::kTestPluginName, &plugin);
}
