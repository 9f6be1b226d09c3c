#include "host/plugin_registrant.h"

void RegisterPlugins(flutter::PluginRegistry* /*registry*/) {}
