#ifndef ENGINE_ENGINE_H_
#define ENGINE_ENGINE_H_

#include <flutter_windows.h>
#include <tavrolin_app_module.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/thread_checker.h"
#include "engine/app_frame.h"
#include "engine/channel_trace.h"
#include "engine/loaded_app_module.h"
#include "engine/message_router.h"
#include "engine/messenger.h"
#include "engine/task_runner.h"
#include "engine/texture_registrar.h"
#include "engine/ui_thread.h"
#include "engine/view.h"

// The object behind FlutterDesktopPluginRegistrarRef. Owned by its engine.
struct FlutterDesktopPluginRegistrar {
  FlutterDesktopEngine* engine;
  FlutterDesktopOnPluginRegistrarDestroyed destruction_handler = nullptr;
};

// The object behind FlutterDesktopEngineRef. Created, run and destroyed on the platform thread
// (the creating thread); the members marked UI thread are for the module's calls. Debug builds
// stop on a call from another thread (base/thread_checker.h).
struct FlutterDesktopEngine {
 public:
  // Copies what it needs from `properties`. None when the platform thread's task runner cannot
  // be made.
  static std::unique_ptr<FlutterDesktopEngine> Create(
      const FlutterDesktopEngineProperties& properties);

  // Shuts down (see ShutDown) unless that was done.
  ~FlutterDesktopEngine();

  // Shuts down: the messenger turns unavailable, the UI thread stops, unanswered replies are
  // answered empty, the module is released (it stays loaded: pinned), registrars' destruction
  // handlers run, the view goes. Only exit_code() may be called afterwards; it then holds every
  // code the module gave, during the shut-down too. Once; later calls do nothing.
  void ShutDown();

  FlutterDesktopEngine(const FlutterDesktopEngine&) = delete;
  FlutterDesktopEngine& operator=(const FlutterDesktopEngine&) = delete;

  // Creates the view, loads the module, starts the UI thread and queues the entry call there.
  // Returns false, having written the reason to the standard error stream, on failure. Once.
  bool Run(int width, int height);

  FlutterDesktopMessengerRef messenger() { return messenger_; }
  FlutterDesktopTextureRegistrarRef texture_registrar() { return texture_registrar_.get(); }
  // None until Run succeeded.
  FlutterDesktopView* view() {
    platform_thread_checker_.Check();
    return view_.get();
  }
  // The registrar for `plugin_name`, made on first request.
  FlutterDesktopPluginRegistrarRef GetRegistrar(const char* plugin_name);

  // Writes the start-up step `step`, which ran from `started_at` for `duration`, into the
  // channel trace, when there is one (see engine/channel_trace.h). Any thread.
  void RecordStartupStep(const char* step, engine::ChannelTrace::Clock::time_point started_at,
                         engine::ChannelTrace::Clock::duration duration);

  void ReloadSystemFonts();
  void SetNextFrameCallback(void (*callback)(void*), void* user_data);
  // The platform side's redraw: draws the last frame again once the module has drawn one (see
  // RequestFrame); before that it draws nothing, so no next-frame callback runs for content the
  // module never gave.
  void ForceRedraw();

  // For the module's calls (see app_engine_api.cc).
  bool IsUiThread() const;
  engine::MessageRouter& router() { return router_; }
  // Queues a frame of the current content for the platform thread. Any thread.
  void RequestFrame();
  // Queues `frame` as the new content and a frame of it. Any thread.
  void SubmitFrame(engine::AppFrame frame);
  // Asks the top-level window holding the view to close, keeping `exit_code` (when given) for
  // exit_code(). Any thread.
  void CloseTopLevelWindow(std::optional<int> exit_code);
  // The exit code of the module's last close request that gave one; 0 before. Platform thread;
  // final once ShutDown has returned.
  int exit_code() const {
    platform_thread_checker_.Check();
    return exit_code_;
  }
  // UI thread.
  void SetAppEventHandler(TavrolinAppEventHandler handler, void* user_data);

 private:
  // `created_at` is when Create began.
  FlutterDesktopEngine(std::unique_ptr<engine::TaskRunner> platform_runner,
                       engine::ChannelTrace::Clock::time_point created_at);

  // Draws a frame now, then queues the next-frame callback if it was set before this frame.
  // Platform thread.
  void DrawFrame() TAVROLIN_REQUIRES(platform_thread_checker_);
  // UI thread.
  void SendAppEvent(TavrolinAppEvent event) TAVROLIN_REQUIRES(ui_thread_checker_);

  // Constant after Create.
  std::wstring aot_library_path_;
  std::string entry_point_;
  std::vector<std::string> entry_point_arguments_;

  std::unique_ptr<engine::TaskRunner> platform_runner_;
  FlutterDesktopMessengerRef messenger_;  // The engine's reference, given back at destruction.
  // None unless the environment asks for a trace; outlives router_.
  const std::unique_ptr<engine::ChannelTrace> channel_trace_ =
      engine::ChannelTrace::FromEnvironment();
  engine::MessageRouter router_;
  std::unique_ptr<FlutterDesktopTextureRegistrar> texture_registrar_;
  // The start of the start-up step "engine".
  const engine::ChannelTrace::Clock::time_point created_at_;

  std::atomic<DWORD> ui_thread_id_{0};  // Set by Run.

  // Platform thread only: the thread that created the engine.
  tavrolin::ThreadChecker platform_thread_checker_;
  bool running_ TAVROLIN_GUARDED_BY(platform_thread_checker_) = false;
  bool shut_down_ TAVROLIN_GUARDED_BY(platform_thread_checker_) = false;
  std::unique_ptr<FlutterDesktopView> view_ TAVROLIN_GUARDED_BY(platform_thread_checker_);
  std::unique_ptr<engine::LoadedAppModule> module_ TAVROLIN_GUARDED_BY(platform_thread_checker_);
  std::unique_ptr<engine::UiThread> ui_thread_ TAVROLIN_GUARDED_BY(platform_thread_checker_);
  std::vector<std::pair<std::string, std::unique_ptr<FlutterDesktopPluginRegistrar>>> registrars_
      TAVROLIN_GUARDED_BY(platform_thread_checker_);
  void (*next_frame_callback_)(void*) TAVROLIN_GUARDED_BY(platform_thread_checker_) = nullptr;
  void* next_frame_user_data_ TAVROLIN_GUARDED_BY(platform_thread_checker_) = nullptr;
  // Frames drawn so far, and how many had been drawn when the pending callback was set: it runs
  // after a later frame only.
  uint64_t frames_drawn_ TAVROLIN_GUARDED_BY(platform_thread_checker_) = 0;
  // When Run succeeded: the start of the steps "first_frame" and "first_reply".
  engine::ChannelTrace::Clock::time_point started_at_ TAVROLIN_GUARDED_BY(platform_thread_checker_);
  uint64_t next_frame_callback_after_ TAVROLIN_GUARDED_BY(platform_thread_checker_) = 0;
  // Whether the module has submitted or requested a frame.
  bool module_has_drawn_ TAVROLIN_GUARDED_BY(platform_thread_checker_) = false;
  int exit_code_ TAVROLIN_GUARDED_BY(platform_thread_checker_) = 0;

  TavrolinAppEngineApi app_api_{};  // Constant after Run; passed to the module.

  // UI thread only: the first thread that calls a function of the module side (detached at
  // construction, as the UI thread starts with Run).
  tavrolin::ThreadChecker ui_thread_checker_;
  TavrolinAppEventHandler app_event_handler_ TAVROLIN_GUARDED_BY(ui_thread_checker_) = nullptr;
  void* app_event_user_data_ TAVROLIN_GUARDED_BY(ui_thread_checker_) = nullptr;
};

#endif  // ENGINE_ENGINE_H_
