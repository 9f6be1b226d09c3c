#ifndef CLIENT_WRAPPER_OBJECTS_PLUGIN_REGISTRAR_H_
#define CLIENT_WRAPPER_OBJECTS_PLUGIN_REGISTRAR_H_

#include <flutter_plugin_registrar.h>

#include <memory>
#include <set>

#include "base/thread_checker.h"
#include "client_wrapper/objects/binary_messenger.h"
#include "client_wrapper/objects/texture_registrar.h"

namespace flutter {

// Base of every plugin object. A plugin lives exactly as long as the registrar that owns it.
class Plugin {
 public:
  virtual ~Plugin() = default;

 protected:
  Plugin() = default;
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;
};

// What a plugin registers with: the messenger for its channels, a texture registrar, and
// ownership of the plugin objects.
//
// Platform thread only (the creating thread; debug builds stop on a call from another); no lock
// is taken. The engine registrar reference is borrowed.
class PluginRegistrar {
 public:
  explicit PluginRegistrar(FlutterDesktopPluginRegistrarRef registrar);

  // Destroys the plugins first, while the messenger they may use still exists.
  virtual ~PluginRegistrar();

  PluginRegistrar(const PluginRegistrar&) = delete;
  PluginRegistrar& operator=(const PluginRegistrar&) = delete;

  // Owned by this registrar.
  BinaryMessenger* GetMessenger() const {
    platform_thread_.Check();
    return messenger_.get();
  }
  TextureRegistrar* GetTextureRegistrar() const {
    platform_thread_.Check();
    return texture_registrar_.get();
  }

  // Takes ownership of |plugin| for the registrar's lifetime.
  void AddPlugin(std::unique_ptr<Plugin> plugin);

  // Destroys every plugin. Subclasses call it first in their destructor, so that plugins go
  // before anything the subclass owns.
  void ClearPlugins();

 private:
  FlutterDesktopPluginRegistrarRef registrar_;
  tavrolin::ThreadChecker platform_thread_;
  std::unique_ptr<BinaryMessenger> messenger_ TAVROLIN_GUARDED_BY(platform_thread_);
  std::unique_ptr<TextureRegistrar> texture_registrar_ TAVROLIN_GUARDED_BY(platform_thread_);
  // Ordered by object address.
  std::set<std::unique_ptr<Plugin>> plugins_ TAVROLIN_GUARDED_BY(platform_thread_);
};

}  // namespace flutter

#endif  // CLIENT_WRAPPER_OBJECTS_PLUGIN_REGISTRAR_H_
