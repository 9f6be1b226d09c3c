#ifndef CLIENT_WRAPPER_OBJECTS_PLUGIN_REGISTRAR_WINDOWS_H_
#define CLIENT_WRAPPER_OBJECTS_PLUGIN_REGISTRAR_WINDOWS_H_

#include <flutter_plugin_registrar.h>

#include <memory>

#include "base/thread_checker.h"
#include "client_wrapper/objects/flutter_view.h"
#include "client_wrapper/objects/plugin_registrar.h"

namespace flutter {

// A plugin registrar that also gives access to the engine's view.
// Platform thread only (the creating thread; debug builds stop on a call from another); no lock
// is taken.
class PluginRegistrarWindows : public PluginRegistrar {
 public:
  explicit PluginRegistrarWindows(FlutterDesktopPluginRegistrarRef registrar);

  // Destroys the plugins first, then the view wrapper, then the base.
  ~PluginRegistrarWindows() override;

  // Borrowed; none when the engine has no view.
  FlutterView* GetView() const {
    platform_thread_.Check();
    return view_.get();
  }

 private:
  tavrolin::ThreadChecker platform_thread_;
  std::unique_ptr<FlutterView> view_ TAVROLIN_GUARDED_BY(platform_thread_);
};

}  // namespace flutter

#endif  // CLIENT_WRAPPER_OBJECTS_PLUGIN_REGISTRAR_WINDOWS_H_
