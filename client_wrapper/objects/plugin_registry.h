#ifndef CLIENT_WRAPPER_OBJECTS_PLUGIN_REGISTRY_H_
#define CLIENT_WRAPPER_OBJECTS_PLUGIN_REGISTRY_H_

#include <flutter_plugin_registrar.h>

#include <string>

namespace flutter {

// Hands out the engine's plugin registrar for a plugin name. Platform thread only.
class PluginRegistry {
 public:
  virtual ~PluginRegistry() = default;

  // The engine's registrar for |plugin_name| (borrowed, valid while the engine runs), or none
  // when there is no running engine.
  virtual FlutterDesktopPluginRegistrarRef GetPluginRegistrar(const std::string& plugin_name) = 0;

 protected:
  PluginRegistry() = default;
  PluginRegistry(const PluginRegistry&) = delete;
  PluginRegistry& operator=(const PluginRegistry&) = delete;
};

}  // namespace flutter

#endif  // CLIENT_WRAPPER_OBJECTS_PLUGIN_REGISTRY_H_
