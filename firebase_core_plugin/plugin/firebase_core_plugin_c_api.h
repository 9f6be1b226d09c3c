// The two functions the executable exports for plugin registration, under their C++ (decorated)
// names: the host calls the first while it registers its plugins, and a Firebase plugin library
// loaded into the process links against the second.
//
// An executable carries them with tavrolin_add_firebase_core_plugin (firebase_core_plugin/
// CMakeLists.txt). Both run on the platform thread, during plugin registration; neither reports
// failure.
#ifndef FIREBASE_CORE_PLUGIN_PLUGIN_FIREBASE_CORE_PLUGIN_C_API_H_
#define FIREBASE_CORE_PLUGIN_PLUGIN_FIREBASE_CORE_PLUGIN_C_API_H_

#include <flutter_plugin_registrar.h>

#include <string>

#include "firebase_core_plugin/plugin/firebase_core_plugin_export.h"
#include "firebase_core_plugin/plugin/flutter_firebase_plugin.h"

// Registers the Firebase core plugin with the registrar object of `registrar` (the engine's
// registrar for "FirebaseCorePluginCApi"), which owns the plugin until the engine destroys it.
FIREBASE_CORE_PLUGIN_EXPORT void FirebaseCorePluginCApiRegisterWithRegistrar(
    FlutterDesktopPluginRegistrarRef registrar);

// Stores `plugin` (borrowed; it must stay valid while the process runs) in the process-wide
// FirebasePluginTable under `plugin_name`, replacing any earlier plugin of that name. Its
// constants then appear in every app the core plugin reports.
FIREBASE_CORE_PLUGIN_EXPORT void RegisterFlutterFirebasePlugin(
    const std::string& plugin_name, firebase_core_windows::FlutterFirebasePlugin* plugin);

#endif  // FIREBASE_CORE_PLUGIN_PLUGIN_FIREBASE_CORE_PLUGIN_C_API_H_
