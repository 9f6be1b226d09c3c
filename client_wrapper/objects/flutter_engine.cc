/*
 * Creates an engine from a project description and keeps it together with a messenger built over
 * it. The engine is destroyed with this object unless ReleaseEngineOwnership was called, after
 * which the pointer is still used but no longer destroyed here. ForgetReleasedEngine then drops
 * the pointer too, and GetPluginRegistrar reports an error from there on. The methods below check
 * that they run on the platform thread.
 */
#include "client_wrapper/objects/flutter_engine.h"

#include <utility>
#include <vector>

#include "client_wrapper/codec/error_lines.h"
#include "client_wrapper/objects/engine_extensions.h"

namespace flutter {

FlutterEngine::FlutterEngine(const ProjectDescription& project) {
  SendErrorLinesToEngine();
  // The argument array only needs to live through FlutterDesktopEngineCreate, which copies it.
  std::vector<const char*> arguments;
  arguments.reserve(project.entry_point_arguments.size());
  // Taken by reference because the stored pointers lead into the project's own strings; a copy
  // made in each round would leave them dangling.
  for (const std::string& argument : project.entry_point_arguments) {
    arguments.push_back(argument.c_str());
  }

  // Zeroed first, so that a field not set below is null or 0.
  FlutterDesktopEngineProperties properties = {};
  properties.assets_path = project.assets_path.c_str();
  properties.icu_data_path = project.icu_data_path.c_str();
  properties.aot_library_path = project.aot_library_path.c_str();
  properties.entry_point = project.entry_point.c_str();
  properties.entry_point_argc = static_cast<int32_t>(arguments.size());
  properties.entry_point_argv = arguments.empty() ? nullptr : arguments.data();
  properties.engine_setting_1 = project.engine_setting_1;
  properties.engine_setting_2 = project.engine_setting_2;
  properties.engine_setting_3 = project.engine_setting_3;

  engine_ = FlutterDesktopEngineCreate(&properties);
  messenger_ = std::make_unique<BinaryMessengerImpl>(FlutterDesktopEngineGetMessenger(engine_));
}

FlutterEngine::~FlutterEngine() {
  platform_thread_.Check();
  // The engine goes before the messenger, whose destructor frees the handlers without
  // unregistering them and so needs deliveries to have stopped.
  if (engine_ != nullptr && owns_engine_) FlutterDesktopEngineDestroy(engine_);
  engine_ = nullptr;
  next_frame_callback_ = nullptr;
  messenger_.reset();
}

FlutterDesktopPluginRegistrarRef FlutterEngine::GetPluginRegistrar(const std::string& plugin_name) {
  platform_thread_.Check();
  if (engine_ == nullptr) {
    WriteErrorLine("Cannot get plugin registrar on an engine that isn't running; call Run first.");
    return nullptr;
  }
  return FlutterDesktopEngineGetPluginRegistrar(engine_, plugin_name.c_str());
}

void FlutterEngine::ReloadSystemFonts() {
  platform_thread_.Check();
  FlutterDesktopEngineReloadSystemFonts(engine_);
}

void FlutterEngine::RecordStartupStep(const char* step,
                                      std::chrono::steady_clock::time_point started_at,
                                      std::chrono::steady_clock::time_point ended_at) {
  platform_thread_.Check();
  RecordEngineStartupStep(engine_, step, started_at, ended_at);
}

void FlutterEngine::SetNextFrameCallback(std::function<void()> callback) {
  platform_thread_.Check();
  next_frame_callback_ = std::move(callback);
  // The engine gets a plain function and `this`, while the callback stays in the member. Setting
  // another one before the frame therefore replaces the first.
  FlutterDesktopEngineSetNextFrameCallback(engine_, RunNextFrameCallback, this);
}

FlutterDesktopEngineRef FlutterEngine::ReleaseEngineOwnership() {
  platform_thread_.Check();
  owns_engine_ = false;
  return engine_;
}

void FlutterEngine::ForgetReleasedEngine() {
  platform_thread_.Check();
  engine_ = nullptr;
  next_frame_callback_ = nullptr;
  // Replaced and not reset, so messenger_ still points to an object. The old handlers are freed
  // here, so the engine must have stopped delivering by now.
  messenger_ = std::make_unique<BinaryMessengerImpl>(nullptr);
}

void FlutterEngine::RunNextFrameCallback(void* user_data) {
  auto* self = static_cast<FlutterEngine*>(user_data);
  self->platform_thread_.Check();
  // Taken out before the call, so a callback may register the next one.
  std::function<void()> callback = std::move(self->next_frame_callback_);
  // A moved-from std::function may still hold something, so it is emptied. Doing this after the
  // call would erase a callback registered during it.
  self->next_frame_callback_ = nullptr;
  // Calling an empty std::function throws, so a run with no callback set does nothing.
  if (callback) callback();
}

}  // namespace flutter
