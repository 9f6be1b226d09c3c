#ifndef ENGINE_LOADED_APP_MODULE_H_
#define ENGINE_LOADED_APP_MODULE_H_

#include <tavrolin_app_module.h>
#include <windows.h>

#include <memory>
#include <string>

namespace engine {

// The application module, loaded from the AOT library path. Platform thread.
class LoadedAppModule {
 public:
  // Loads the module at `path` (resolved against the executable's folder when relative) and
  // finds its entry function `entry_name` (TAVROLIN_APP_DEFAULT_ENTRY when empty). On failure
  // writes the reason to the standard error stream and returns none.
  static std::unique_ptr<LoadedAppModule> Load(const std::wstring& path,
                                               const std::string& entry_name);

  // Unloads the module: call only once nothing of it runs any more.
  ~LoadedAppModule();

  LoadedAppModule(const LoadedAppModule&) = delete;
  LoadedAppModule& operator=(const LoadedAppModule&) = delete;

  TavrolinAppEntryFunction entry() const { return entry_; }

 private:
  LoadedAppModule(HMODULE module, TavrolinAppEntryFunction entry)
      : module_(module), entry_(entry) {}

  const HMODULE module_;
  const TavrolinAppEntryFunction entry_;
};

}  // namespace engine

#endif  // ENGINE_LOADED_APP_MODULE_H_
