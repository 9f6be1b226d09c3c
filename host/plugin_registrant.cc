/*
 * Registers the plugins from one local table: each row pairs a registrar name with a function, the
 * rows are sorted by name, and each function then receives the registrar obtained under its own
 * name.
 */
#include "host/plugin_registrant.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "firebase_core_plugin/plugin/firebase_core_plugin_c_api.h"
#include "plugins/substitute_plugins.h"

namespace {

struct PluginRegistration {
  const char* registrar_name;
  void (*register_with_registrar)(FlutterDesktopPluginRegistrarRef registrar);
};

}  // namespace

void RegisterPlugins(flutter::PluginRegistry* registry) {
// An entry X becomes the row {"X", XRegisterWithRegistrar}, so name and function cannot drift
// apart.
#define SUBSTITUTE_PLUGIN_REGISTRATION(registrar_name, library) \
  PluginRegistration{#registrar_name, registrar_name##RegisterWithRegistrar},
  PluginRegistration plugins[] = {
      {"FirebaseCorePluginCApi", FirebaseCorePluginCApiRegisterWithRegistrar},
      TAVROLIN_FOR_EACH_SUBSTITUTE_PLUGIN(SUBSTITUTE_PLUGIN_REGISTRATION)};
#undef SUBSTITUTE_PLUGIN_REGISTRATION
  // The application's plugins register in the bytewise order of their registrar names, wherever
  // a substitute's line sits in the list.
  std::sort(std::begin(plugins), std::end(plugins),
            [](const PluginRegistration& a, const PluginRegistration& b) {
              // Compares the text; a plain < would order the pointers by address.
              return std::strcmp(a.registrar_name, b.registrar_name) < 0;
            });
  for (const PluginRegistration& plugin : plugins) {
    plugin.register_with_registrar(registry->GetPluginRegistrar(plugin.registrar_name));
  }
}
