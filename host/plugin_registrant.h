#ifndef HOST_PLUGIN_REGISTRANT_H_
#define HOST_PLUGIN_REGISTRANT_H_

#include "client_wrapper/objects/plugin_registry.h"

// Registers every native plugin the application uses with the engine behind `registry`, once,
// right after the engine's view controller has been created. Platform thread only; there is no
// error path: each plugin's registration function is called whatever the earlier ones did.
void RegisterPlugins(flutter::PluginRegistry* registry);

#endif  // HOST_PLUGIN_REGISTRANT_H_
