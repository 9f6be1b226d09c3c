// The whole of one substitute plugin library: its registration function. Every library compiles
// this file with its own SUBSTITUTE_PLUGIN_NAME (the registrar name) and
// SUBSTITUTE_PLUGIN_REGISTER_FUNCTION (that name followed by RegisterWithRegistrar).
#include "plugins/substitute_plugin.h"
#include "plugins/substitute_plugins.h"

void SUBSTITUTE_PLUGIN_REGISTER_FUNCTION(FlutterDesktopPluginRegistrarRef registrar) {
  plugins::RegisterSubstitutePlugin(registrar, SUBSTITUTE_PLUGIN_NAME);
}
