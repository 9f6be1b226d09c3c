#ifndef ENGINE_INCLUDE_FLUTTER_EXPORT_H_
#define ENGINE_INCLUDE_FLUTTER_EXPORT_H_

// FLUTTER_EXPORT marks the functions of the engine's C interface. The engine library is built
// with FLUTTER_DESKTOP_LIBRARY defined and exports exactly these; everything else stays hidden
// (-fvisibility=hidden on Linux). Callers see plain declarations (dllimport on Windows).
#ifdef FLUTTER_DESKTOP_LIBRARY
#ifdef _WIN32
#define FLUTTER_EXPORT __declspec(dllexport)
#else
#define FLUTTER_EXPORT __attribute__((visibility("default")))
#endif
#else
#ifdef _WIN32
#define FLUTTER_EXPORT __declspec(dllimport)
#else
#define FLUTTER_EXPORT
#endif
#endif

#endif  // ENGINE_INCLUDE_FLUTTER_EXPORT_H_
