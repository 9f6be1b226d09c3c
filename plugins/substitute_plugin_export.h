#ifndef PLUGINS_SUBSTITUTE_PLUGIN_EXPORT_H_
#define PLUGINS_SUBSTITUTE_PLUGIN_EXPORT_H_

// SUBSTITUTE_PLUGIN_EXPORT marks a substitute plugin library's registration function. A library
// is built with SUBSTITUTE_PLUGIN_IMPL defined and exports that one function; everything else in
// it stays hidden. Callers see plain declarations (dllimport on Windows).
#ifdef SUBSTITUTE_PLUGIN_IMPL
#ifdef _WIN32
#define SUBSTITUTE_PLUGIN_EXPORT __declspec(dllexport)
#else
#define SUBSTITUTE_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif
#else
#ifdef _WIN32
#define SUBSTITUTE_PLUGIN_EXPORT __declspec(dllimport)
#else
#define SUBSTITUTE_PLUGIN_EXPORT
#endif
#endif

#endif  // PLUGINS_SUBSTITUTE_PLUGIN_EXPORT_H_
