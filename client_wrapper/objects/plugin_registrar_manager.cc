#include "client_wrapper/objects/plugin_registrar_manager.h"

#include <utility>

namespace flutter {

PluginRegistrarManager& PluginRegistrarManager::GetInstance() {
  static PluginRegistrarManager* const instance = new PluginRegistrarManager();
  return *instance;
}

PluginRegistrarWindows* PluginRegistrarManager::GetRegistrar(
    FlutterDesktopPluginRegistrarRef registrar) {
  platform_thread_.Check();
  // Built before the lookup: a duplicate request queries the engine again and is then dropped.
  auto candidate = std::make_unique<PluginRegistrarWindows>(registrar);
  auto inserted = registrars_.emplace(registrar, std::move(candidate));
  FlutterDesktopPluginRegistrarSetDestructionHandler(registrar, OnRegistrarDestroyed);
  return inserted.first->second.get();
}

void PluginRegistrarManager::OnRegistrarDestroyed(FlutterDesktopPluginRegistrarRef registrar) {
  PluginRegistrarManager& manager = GetInstance();
  manager.platform_thread_.Check();
  // Taken out of the table before it is destroyed, so plugin destructors see a consistent table.
  auto entry = manager.registrars_.extract(registrar);
}

}  // namespace flutter
