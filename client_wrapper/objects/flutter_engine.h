#ifndef CLIENT_WRAPPER_OBJECTS_FLUTTER_ENGINE_H_
#define CLIENT_WRAPPER_OBJECTS_FLUTTER_ENGINE_H_

#include <flutter_windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "base/thread_checker.h"
#include "client_wrapper/objects/binary_messenger_impl.h"
#include "client_wrapper/objects/plugin_registry.h"
#include "client_wrapper/objects/project_description.h"

namespace flutter {

// Creates an engine and owns it until ReleaseEngineOwnership hands it to a view controller; owns
// the engine's messenger object and hands out plugin registrars.
//
// Platform thread only (the creating thread; debug builds stop on a call from another); no lock
// is taken. Failed engine calls are not reported here: the handle
// goes on, unchecked, to whoever takes the engine over.
class FlutterEngine : public PluginRegistry {
 public:
  explicit FlutterEngine(const ProjectDescription& project);

  // Destroys the engine only while this object still owns it.
  ~FlutterEngine() override;

  // Writes one error line and returns none when there is no engine handle.
  FlutterDesktopPluginRegistrarRef GetPluginRegistrar(const std::string& plugin_name) override;

  // The engine's messenger object, owned by this engine wrapper.
  BinaryMessenger* GetMessenger() {
    platform_thread_.Check();
    return messenger_.get();
  }

  // Makes the engine reread the installed fonts.
  void ReloadSystemFonts();

  // Calls |callback| once after the engine's next frame, replacing an earlier pending callback.
  void SetNextFrameCallback(std::function<void()> callback);

  // Writes the host's start-up step `step`, which ran from `started_at` to `ended_at`, into the
  // engine's channel trace, when the engine keeps one and can record it (engine_extensions.h).
  void RecordStartupStep(const char* step, std::chrono::steady_clock::time_point started_at,
                         std::chrono::steady_clock::time_point ended_at);

  // Gives up ownership of the engine; the handle stays stored, so the other operations keep
  // working on it.
  FlutterDesktopEngineRef ReleaseEngineOwnership();

 private:
  friend class FlutterViewController;

  // The engine handed over by ReleaseEngineOwnership is gone (its view controller could not be
  // made): drops its handle and messenger, so every later call gets the not-running result.
  void ForgetReleasedEngine();

  static void RunNextFrameCallback(void* user_data);

  tavrolin::ThreadChecker platform_thread_;
  FlutterDesktopEngineRef engine_ TAVROLIN_GUARDED_BY(platform_thread_) = nullptr;
  std::unique_ptr<BinaryMessengerImpl> messenger_ TAVROLIN_GUARDED_BY(platform_thread_);
  bool owns_engine_ TAVROLIN_GUARDED_BY(platform_thread_) = true;
  std::function<void()> next_frame_callback_ TAVROLIN_GUARDED_BY(platform_thread_);
};

}  // namespace flutter

#endif  // CLIENT_WRAPPER_OBJECTS_FLUTTER_ENGINE_H_
