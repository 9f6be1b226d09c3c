#ifndef CLIENT_WRAPPER_OBJECTS_PLUGIN_REGISTRAR_MANAGER_H_
#define CLIENT_WRAPPER_OBJECTS_PLUGIN_REGISTRAR_MANAGER_H_

#include <flutter_plugin_registrar.h>

#include <map>
#include <memory>

#include "base/thread_checker.h"
#include "client_wrapper/objects/plugin_registrar_windows.h"

namespace flutter {

// Maps each engine registrar to its registrar object, and destroys the object (with its plugins)
// when the engine destroys the registrar.
//
// One process-wide instance, made on first use and never destroyed. Platform thread only: the
// thread of the first use, as the table takes no lock; debug builds stop on a call from another.
class PluginRegistrarManager {
 public:
  static PluginRegistrarManager& GetInstance();

  PluginRegistrarManager(const PluginRegistrarManager&) = delete;
  PluginRegistrarManager& operator=(const PluginRegistrarManager&) = delete;

  // The registrar object for |registrar|, created on the first request. Borrowed: it lives until
  // the engine destroys |registrar|.
  PluginRegistrarWindows* GetRegistrar(FlutterDesktopPluginRegistrarRef registrar);

 private:
  PluginRegistrarManager() = default;

  // The engine's destruction callback.
  static void OnRegistrarDestroyed(FlutterDesktopPluginRegistrarRef registrar);

  tavrolin::ThreadChecker platform_thread_;
  std::map<FlutterDesktopPluginRegistrarRef, std::unique_ptr<PluginRegistrarWindows>> registrars_
      TAVROLIN_GUARDED_BY(platform_thread_);
};

}  // namespace flutter

#endif  // CLIENT_WRAPPER_OBJECTS_PLUGIN_REGISTRAR_MANAGER_H_
