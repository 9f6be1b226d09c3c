#include "client_wrapper/objects/plugin_registrar_windows.h"

namespace flutter {

PluginRegistrarWindows::PluginRegistrarWindows(FlutterDesktopPluginRegistrarRef registrar)
    : PluginRegistrar(registrar) {
  FlutterDesktopViewRef view = FlutterDesktopPluginRegistrarGetView(registrar);
  if (view != nullptr) view_ = std::make_unique<FlutterView>(view);
}

PluginRegistrarWindows::~PluginRegistrarWindows() {
  platform_thread_.Check();
  ClearPlugins();
  view_.reset();
}

}  // namespace flutter
