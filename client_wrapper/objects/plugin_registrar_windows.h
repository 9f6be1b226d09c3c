#ifndef CLIENT_WRAPPER_OBJECTS_PLUGIN_REGISTRAR_WINDOWS_H_
#define CLIENT_WRAPPER_OBJECTS_PLUGIN_REGISTRAR_WINDOWS_H_

#include <flutter_plugin_registrar.h>

#include <memory>

#include "client_wrapper/objects/flutter_view.h"
#include "client_wrapper/objects/plugin_registrar.h"

namespace flutter {

// A plugin registrar that also gives access to the engine's view.
// Platform thread only; no lock is taken.
class PluginRegistrarWindows : public PluginRegistrar {
 public:
  explicit PluginRegistrarWindows(FlutterDesktopPluginRegistrarRef registrar);

  // Destroys the plugins first, then the view wrapper, then the base.
  ~PluginRegistrarWindows() override;

  // Borrowed; none when the engine has no view.
  FlutterView* GetView() const { return view_.get(); }

 private:
  std::unique_ptr<FlutterView> view_;
};

}  // namespace flutter

#endif  // CLIENT_WRAPPER_OBJECTS_PLUGIN_REGISTRAR_WINDOWS_H_
