#include "client_wrapper/objects/plugin_registrar.h"

#include <utility>

#include "client_wrapper/objects/binary_messenger_impl.h"
#include "client_wrapper/objects/engine_extensions.h"
#include "client_wrapper/objects/texture_registrar_impl.h"

namespace flutter {

PluginRegistrar::PluginRegistrar(FlutterDesktopPluginRegistrarRef registrar)
    : registrar_(registrar) {
  SendErrorLinesToEngine();
  messenger_ =
      std::make_unique<BinaryMessengerImpl>(FlutterDesktopPluginRegistrarGetMessenger(registrar_));
  texture_registrar_ = std::make_unique<TextureRegistrarImpl>(
      FlutterDesktopRegistrarGetTextureRegistrar(registrar_));
}

PluginRegistrar::~PluginRegistrar() {
  ClearPlugins();  // Checks the thread.
  messenger_.reset();
}

void PluginRegistrar::AddPlugin(std::unique_ptr<Plugin> plugin) {
  platform_thread_.Check();
  plugins_.insert(std::move(plugin));
}

void PluginRegistrar::ClearPlugins() {
  platform_thread_.Check();
  plugins_.clear();
}

}  // namespace flutter
