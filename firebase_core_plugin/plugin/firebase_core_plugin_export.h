// FIREBASE_CORE_PLUGIN_EXPORT marks the functions the executable exports for plugin libraries
// (firebase_core_plugin_c_api.h).
//
// The executable that carries the plugin compiles with FIREBASE_CORE_PLUGIN_EXECUTABLE defined
// (tavrolin_add_firebase_core_plugin in firebase_core_plugin/CMakeLists.txt does it) and exports
// them: on Windows through __declspec(dllexport) and the executable's import library, elsewhere
// through the executable's dynamic symbol table. A plugin library includes this header without the
// definition, so on Windows it imports them from the executable's import library.
#ifndef FIREBASE_CORE_PLUGIN_PLUGIN_FIREBASE_CORE_PLUGIN_EXPORT_H_
#define FIREBASE_CORE_PLUGIN_PLUGIN_FIREBASE_CORE_PLUGIN_EXPORT_H_

#ifdef _WIN32
#ifdef FIREBASE_CORE_PLUGIN_EXECUTABLE
#define FIREBASE_CORE_PLUGIN_EXPORT __declspec(dllexport)
#else
#define FIREBASE_CORE_PLUGIN_EXPORT __declspec(dllimport)
#endif
#else
#define FIREBASE_CORE_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

#endif  // FIREBASE_CORE_PLUGIN_PLUGIN_FIREBASE_CORE_PLUGIN_EXPORT_H_
