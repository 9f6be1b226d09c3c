// The registration functions of the substitute plugin libraries the host links against, one
// function per library (libaudioplayers_windows_plugin.so / audioplayers_windows_plugin.dll, ...):
// <registrar name>RegisterWithRegistrar for each entry of "plugins/substitute_plugin_list.h".
//
// Each takes the engine registrar the host obtained for the plugin's name and sets the plugin up
// on that registrar; the registrar owns the plugin until the engine destroys it. Call on the
// platform thread, once per engine. No failure is reported: a function always returns.
#ifndef PLUGINS_SUBSTITUTE_PLUGINS_H_
#define PLUGINS_SUBSTITUTE_PLUGINS_H_

#include <flutter_plugin_registrar.h>

#include "plugins/substitute_plugin_export.h"
#include "plugins/substitute_plugin_list.h"

#ifdef __cplusplus
extern "C" {
#endif

#define SUBSTITUTE_PLUGIN_DECLARATION(registrar_name, library)         \
  SUBSTITUTE_PLUGIN_EXPORT void registrar_name##RegisterWithRegistrar( \
      FlutterDesktopPluginRegistrarRef registrar);
TAVROLIN_FOR_EACH_SUBSTITUTE_PLUGIN(SUBSTITUTE_PLUGIN_DECLARATION)
#undef SUBSTITUTE_PLUGIN_DECLARATION

#ifdef __cplusplus
}  // extern "C"
#endif

#endif  // PLUGINS_SUBSTITUTE_PLUGINS_H_
