/*
 * Runs one engine over two threads: the platform thread owns the view, registrars and frame
 * drawing, while the application module's entry and its events run on the UI thread. Create copies
 * the properties, Run brings up thread, view and module and queues the entry, and ShutDown takes
 * them down in a fixed order. Calls that come from the module cross over as tasks posted to the
 * platform runner, so the guarded fields need no lock. Those tasks look at running_ before they
 * touch the view, as they may still be run during the shut-down.
 */
#include "engine/engine.h"

#include <utility>

#include "engine/app_engine_api.h"
#include "engine/console_and_log_lines.h"

namespace {

std::wstring WideOrEmpty(const wchar_t* text) { return text == nullptr ? L"" : text; }

}  // namespace

std::unique_ptr<FlutterDesktopEngine> FlutterDesktopEngine::Create(
    const FlutterDesktopEngineProperties& properties) {
  // Taken before the task runner is made, so the step "engine" that Run records covers that work
  // too.
  const auto created_at = engine::ChannelTrace::Clock::now();
  std::unique_ptr<engine::TaskRunner> platform_runner = engine::TaskRunner::Create();
  if (platform_runner == nullptr) return nullptr;
  std::unique_ptr<FlutterDesktopEngine> created(
      new FlutterDesktopEngine(std::move(platform_runner), created_at));
  created->aot_library_path_ = WideOrEmpty(properties.aot_library_path);
  created->entry_point_ = properties.entry_point == nullptr ? "" : properties.entry_point;
  // A null argument array counts as no arguments, whatever the count says. A null entry becomes an
  // empty string, so the others keep their places: {"a", null, "b"} gives "a", "" and "b".
  const int32_t argc = properties.entry_point_argv == nullptr ? 0 : properties.entry_point_argc;
  for (int32_t i = 0; i < argc; ++i) {
    const char* argument = properties.entry_point_argv[i];
    created->entry_point_arguments_.emplace_back(argument == nullptr ? "" : argument);
  }
  return created;
}

// Members are initialized in the order the class declares them, so channel_trace_ is already made
// when router_ takes its pointer. The messenger gets router_'s address before router_ is
// constructed and can only keep it at that point.
FlutterDesktopEngine::FlutterDesktopEngine(std::unique_ptr<engine::TaskRunner> platform_runner,
                                           engine::ChannelTrace::Clock::time_point created_at)
    : platform_runner_(std::move(platform_runner)),
      messenger_(new FlutterDesktopMessenger(&router_)),
      router_(messenger_, platform_runner_.get(), channel_trace_.get()),
      texture_registrar_(std::make_unique<FlutterDesktopTextureRegistrar>(platform_runner_.get())),
      created_at_(created_at) {
  ui_thread_checker_.Detach();
}

FlutterDesktopEngine::~FlutterDesktopEngine() { ShutDown(); }

void FlutterDesktopEngine::ShutDown() {
  platform_thread_checker_.Check();
  if (shut_down_) return;
  shut_down_ = true;
  messenger_->Detach();
  router_.StopDelivering();
  // Cleared before the pending tasks run below, so frames still queued there draw nothing, while
  // exit codes queued there are still kept.
  running_ = false;
  if (ui_thread_ != nullptr) {
    ui_thread_->Stop([this] {
      ui_thread_checker_.Check();
      router_.ShutDownUiSide();
      SendAppEvent(kTavrolinAppEventShutdown);
    });
    ui_thread_.reset();
  }
  // Answers the module gave before it stopped reach the native side; then the rest are empty.
  platform_runner_->RunPendingTasks();
  router_.AnswerRemainingSends();
  // Released only after the UI thread, which runs the module's entry, has stopped.
  module_.reset();
  // Newest first. Taken out of the table, so a handler cannot reach a registrar being destroyed.
  auto registrars = std::move(registrars_);
  registrars_.clear();
  for (auto it = registrars.rbegin(); it != registrars.rend(); ++it) {
    FlutterDesktopPluginRegistrar* registrar = it->second.get();
    if (registrar->destruction_handler != nullptr) registrar->destruction_handler(registrar);
    if (channel_trace_ != nullptr) {
      channel_trace_->RecordRegistrar(engine::ChannelTrace::RegistrarEvent::kDestroyed,
                                      it->first.c_str());
    }
  }
  // The registrars are freed together after the last handler, so a handler that runs late still
  // finds the earlier ones' objects alive.
  registrars.clear();
  // Work the destroyed plugins queued, such as texture unregistration callbacks.
  platform_runner_->RunPendingTasks();
  view_.reset();
  texture_registrar_.reset();
  // Goes after the texture registrar, which was given a plain pointer to it.
  platform_runner_.reset();
  messenger_->Release();
}

bool FlutterDesktopEngine::Run(int width, int height) {
  platform_thread_checker_.Check();
  if (running_) return false;
  // Started first: the thread's start overlaps the view's creation and the module's load. On any
  // failure below it is stopped again before it ran a task.
  ui_thread_ = engine::UiThread::Start();
  view_ = FlutterDesktopView::Create(width, height);
  if (view_ == nullptr) {
    ui_thread_.reset();
    engine::WriteOutputLine(engine::OutputStream::kStandardError,
                            "Failed to create the engine's view.");
    return false;
  }
  const auto module_load_started = engine::ChannelTrace::Clock::now();
  module_ = engine::LoadedAppModule::Load(aot_library_path_, entry_point_);
  if (module_ == nullptr) {
    ui_thread_.reset();
    return false;
  }
  RecordStartupStep("application_module", module_load_started,
                    engine::ChannelTrace::Clock::now() - module_load_started);
  if (!ui_thread_->WaitUntilReady()) {
    ui_thread_.reset();
    engine::WriteOutputLine(engine::OutputStream::kStandardError,
                            "Failed to start the engine's UI thread.");
    return false;
  }
  running_ = true;
  // The thread id, the function table and the router's runner are set before the entry is posted,
  // as the module may call back as soon as its entry runs.
  ui_thread_id_.store(ui_thread_->task_runner().thread_id());
  app_api_ = engine::MakeAppEngineApi(this);
  router_.AttachUiRunner(&ui_thread_->task_runner());
  // The entry is read here because module_ belongs to the platform thread. The argv array lasts
  // only for the entry call, but its strings belong to the engine and do not change after Create.
  ui_thread_->task_runner().PostTask([this, entry = module_->entry()] {
    std::vector<const char*> argv;
    for (const std::string& argument : entry_point_arguments_) argv.push_back(argument.c_str());
    entry(&app_api_, static_cast<int>(argv.size()), argv.empty() ? nullptr : argv.data());
  });
  // A frame the entry has already asked for waits as a platform task, so started_at_ is set before
  // DrawFrame reads it.
  started_at_ = engine::ChannelTrace::Clock::now();
  RecordStartupStep("engine", created_at_, started_at_ - created_at_);
  if (channel_trace_ != nullptr) channel_trace_->TimeFirstReplyFrom(started_at_);
  return true;
}

void FlutterDesktopEngine::RecordStartupStep(const char* step,
                                             engine::ChannelTrace::Clock::time_point started_at,
                                             engine::ChannelTrace::Clock::duration duration) {
  if (channel_trace_ != nullptr) channel_trace_->RecordStartupStep(step, started_at, duration);
}

FlutterDesktopPluginRegistrarRef FlutterDesktopEngine::GetRegistrar(const char* plugin_name) {
  platform_thread_checker_.Check();
  if (channel_trace_ != nullptr) {
    channel_trace_->RecordRegistrar(engine::ChannelTrace::RegistrarEvent::kRequested, plugin_name);
  }
  // A linear search that keeps the order of first requests, which ShutDown walks backwards.
  // Returned pointers stay valid as the table grows, because it holds the registrars by pointer.
  for (const auto& entry : registrars_) {
    if (entry.first == plugin_name) return entry.second.get();
  }
  auto registrar = std::make_unique<FlutterDesktopPluginRegistrar>();
  registrar->engine = this;
  registrars_.emplace_back(plugin_name, std::move(registrar));
  return registrars_.back().second.get();
}

void FlutterDesktopEngine::ReloadSystemFonts() {
  platform_thread_checker_.Check();
  if (!running_) return;
  ui_thread_->task_runner().PostTask([this] {
    ui_thread_checker_.Check();
    SendAppEvent(kTavrolinAppEventFontsChanged);
  });
}

void FlutterDesktopEngine::SetNextFrameCallback(void (*callback)(void*), void* user_data) {
  platform_thread_checker_.Check();
  next_frame_callback_ = callback;
  next_frame_user_data_ = user_data;
  next_frame_callback_after_ = frames_drawn_;
}

void FlutterDesktopEngine::ForceRedraw() {
  platform_thread_checker_.Check();
  if (module_has_drawn_) DrawFrame();
}

void FlutterDesktopEngine::DrawFrame() {
  if (!running_) return;
  view_->Redraw();
  size_t width = 0;
  size_t height = 0;
  view_->GetSize(&width, &height);
  texture_registrar_->FetchNewFrames(width, height);
  // Frames count from 1. A callback set when 3 frames are drawn stores 3, so frame 3's task, if
  // still queued, skips it and frame 4's task runs it.
  const uint64_t frame = ++frames_drawn_;
  if (frame == 1) {
    RecordStartupStep("first_frame", started_at_, engine::ChannelTrace::Clock::now() - started_at_);
  }
  platform_runner_->PostTask([this, frame] {
    platform_thread_checker_.Check();
    // A callback set after this frame was drawn waits for a later one.
    if (!running_ || next_frame_callback_ == nullptr || next_frame_callback_after_ >= frame) {
      return;
    }
    // Both fields are emptied before the call, so the callback runs once and may set a new one
    // from inside itself.
    void (*callback)(void*) = std::exchange(next_frame_callback_, nullptr);
    callback(std::exchange(next_frame_user_data_, nullptr));
  });
}

bool FlutterDesktopEngine::IsUiThread() const {
  // Zero means Run has not stored an id yet; no Windows thread has that id.
  const DWORD ui_thread_id = ui_thread_id_.load();
  return ui_thread_id != 0 && ui_thread_id == GetCurrentThreadId();
}

void FlutterDesktopEngine::RequestFrame() {
  platform_runner_->PostTask([this] {
    platform_thread_checker_.Check();
    module_has_drawn_ = true;
    DrawFrame();
  });
}

void FlutterDesktopEngine::SubmitFrame(engine::AppFrame frame) {
  platform_runner_->PostTask([this, frame = std::move(frame)]() mutable {
    platform_thread_checker_.Check();
    if (!running_) return;
    view_->SetFrame(std::move(frame));
    module_has_drawn_ = true;
    DrawFrame();
  });
}

void FlutterDesktopEngine::CloseTopLevelWindow(std::optional<int> exit_code) {
  platform_runner_->PostTask([this, exit_code] {
    // A request without a code leaves the earlier one: 3, then none, gives 3, while a later 0
    // replaces it.
    platform_thread_checker_.Check();
    // Kept also while shutting down: the window is closing then, and the code still counts.
    if (exit_code) exit_code_ = *exit_code;
    if (!running_) return;
    HWND top_level = view_->TopLevelWindow();
    // Posted, not sent, so the window handles the close from its message loop and not inside this
    // task. With a null window PostMessageW would post to the thread instead.
    if (top_level != nullptr) PostMessageW(top_level, WM_CLOSE, 0, 0);
  });
}

// Handler and data are set and read on the UI thread alone, so an event cannot see a mismatched
// pair. A null handler turns events off.
void FlutterDesktopEngine::SetAppEventHandler(TavrolinAppEventHandler handler, void* user_data) {
  ui_thread_checker_.Check();
  app_event_handler_ = handler;
  app_event_user_data_ = user_data;
}

void FlutterDesktopEngine::SendAppEvent(TavrolinAppEvent event) {
  if (app_event_handler_ != nullptr) app_event_handler_(event, app_event_user_data_);
}
