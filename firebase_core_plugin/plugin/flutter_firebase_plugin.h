// FlutterFirebasePlugin: the interface through which another Firebase plugin library loaded into
// the process contributes per-app constants to the core plugin's replies.
//
// A library registers its implementation with `RegisterFlutterFirebasePlugin`
// (firebase_core_plugin_c_api.h). The core plugin never owns or deletes it: the object must stay
// valid for as long as the process may answer an initializeApp or initializeCore message. Every
// call is made on the platform thread; an exception thrown by an operation is answered with an
// error reply carrying its text.
#ifndef FIREBASE_CORE_PLUGIN_PLUGIN_FLUTTER_FIREBASE_PLUGIN_H_
#define FIREBASE_CORE_PLUGIN_PLUGIN_FLUTTER_FIREBASE_PLUGIN_H_

#include "client_wrapper/codec/encodable_value.h"

namespace firebase {
class App;
}  // namespace firebase

namespace firebase_core_windows {

class FlutterFirebasePlugin {
 public:
  // Never called by the core plugin, which only borrows registered plugins.
  virtual ~FlutterFirebasePlugin() = default;

  // This plugin's constants for `app` (never null), listed in every response for that app under
  // the name the plugin was registered with.
  virtual flutter::EncodableMap ConstantsForApp(firebase::App* app) = 0;

  // Told that initializeCore runs again after a first time.
  virtual void OnCoreReinitialized() = 0;

 protected:
  FlutterFirebasePlugin() = default;
  FlutterFirebasePlugin(const FlutterFirebasePlugin&) = default;
  FlutterFirebasePlugin& operator=(const FlutterFirebasePlugin&) = default;
};

}  // namespace firebase_core_windows

#endif  // FIREBASE_CORE_PLUGIN_PLUGIN_FLUTTER_FIREBASE_PLUGIN_H_
