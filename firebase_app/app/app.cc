#include "firebase_app/app/app.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "firebase_app/app/app_private.h"
#include "firebase_app/app/app_registry.h"
#include "firebase_app/app/config_file.h"
#include "firebase_app/app/library_registry.h"
#include "firebase_app/base/escaped_text.h"
#include "firebase_app/base/log.h"
#include "firebase_app/base/semaphore.h"
#include "firebase_app/heartbeat/app_identifier.h"

namespace firebase {
namespace {

constexpr char kVersionText[] = "Firebase C++ 13.5.0";

// The user agent a heartbeat is recorded under, copied under the app registry lock, so that a
// registration or the destruction of the library registry on another thread cannot change it
// while it is copied. Called by the caller of RecordHeartbeat, never on the worker: the worker is
// joined by an app's deletion, which may run under that lock.
std::string CopyUserAgent() {
  MutexLock lock(AppRegistryLock());
  return App::GetUserAgent();
}

}  // namespace

const char kDefaultAppName[] = "__FIRAPP_DEFAULT";

App::App(std::string name, const AppOptions& options)
    : name_(std::move(name)), options_(options), private_(std::make_unique<AppPrivate>()) {}

App::~App() {
  // Unregistered first, so that no lookup or App::Create of this name hands out the app being
  // destroyed. The heartbeat worker logs through the app's logger, which the removed entry owns:
  // the entry goes only once the worker has stopped (dropping the controller stops it).
  const std::unique_ptr<app_registry::AppData> removed = app_registry::RemoveApp(this);
  private_->heartbeat_controller.reset();
}

App* App::Create(const AppOptions& options, const char* name) {
  return Create(options, name, nullptr);
}

App* App::Create(const AppOptions& options, const char* name, OptionsCompletion* completion) {
  return Create(options, std::string(name), completion);
}

App* App::Create(const AppOptions& options, std::string&& name, OptionsCompletion* completion) {
  const std::string_view text(name.c_str());  // Up to the first NUL byte.
  // One step: no other thread can register the same name between the check and AddApp, nor
  // change the library registry that a rollback puts back.
  MutexLock lock(AppRegistryLock());
  if (App* existing = app_registry::FindAppByName(name.c_str())) {
    LogError("App %s already created, options will not be applied.", LoggedText(text).c_str());
    return existing;
  }
  LogDebug("Creating Firebase App %s for %s", LoggedText(text).c_str(), kVersionText);
  // A step of the creation's debug log, which readers of that log expect; the probe is made and
  // dropped as the line says. Nothing examines or needs its outcome: the semaphores the app uses
  // (its heartbeat scheduler's) are made with the heartbeat controller below.
  LogDebug("Validating semaphore creation.");
  { Semaphore probe(0); }
  AppOptions completed = options;
  std::vector<ConfigFileLookup> lookups;
  if (!completed.FillRequiredFromDefaults(&lookups)) {
    if (completion) *completion = {completed, std::move(lookups)};
    return nullptr;
  }
  if (!lookups.empty() && lookups.back().status == ConfigFileStatus::kLoaded) {
    LogInfo("Options of app %s completed from %s", LoggedText(text).c_str(),
            lookups.back().path.c_str());
  }
  std::unique_ptr<LibraryRegistry> libraries_found = CopyLibraryRegistry();
  RegisterBuiltInLibraries(nullptr);
  name.resize(text.size());
  std::unique_ptr<App> app(new App(std::move(name), completed));
  app_registry::AddApp(app.get(), &app->initializer_results_);
  try {
    // The identifier views the app's own texts: a large name is not copied for it.
    const heartbeat::AppIdentifier app_id(app->options_.package_name(), app->name_);
    Logger* logger = app_registry::FindAppLoggerByName(app->name());
    app->private_->heartbeat_controller = std::make_shared<heartbeat::HeartbeatController>(
        app_id, *logger, app->private_->date_provider, CopyUserAgent);
    app->private_->heartbeat_controller->RecordHeartbeat();
    static const bool stop_at_exit_registered = std::atexit(StopHeartbeatWorkersAtExit) == 0;
    (void)stop_at_exit_registered;
  } catch (...) {
    // Rolled back: deleting the app unregisters it (and, as the last app, would discard the
    // library registry); the library registry is left as it was found.
    app.reset();
    RestoreLibraryRegistry(std::move(libraries_found));
    throw;
  }
  return app.release();
}

void App::StopHeartbeatWorkersAtExit() {
  MutexLock lock(AppRegistryLock());
  const std::vector<App*> apps = app_registry::GetAllApps();
  // Every worker is signalled before any is joined, so that their last work runs side by side.
  for (App* app : apps) {
    if (app->private_->heartbeat_controller) app->private_->heartbeat_controller->SignalStop();
  }
  for (App* app : apps) {
    if (app->private_->heartbeat_controller) app->private_->heartbeat_controller->StopWorker();
  }
}

App* App::Create(const AppOptions& options) { return Create(options, kDefaultAppName); }

App* App::Create() {
  const std::unique_ptr<AppOptions> options(LoadFromDefaultFiles(nullptr));
  return options ? Create(*options, kDefaultAppName) : nullptr;
}

App* App::GetInstance() { return app_registry::GetDefaultApp(); }

App* App::GetInstance(const char* name) { return app_registry::FindAppByName(name); }

std::vector<App*> App::GetApps() { return app_registry::GetAllApps(); }

void App::RegisterLibrary(const char* library, const char* version, void* /*platform_resource*/) {
  RegisterLibraryVersion(library, version);
}

const char* App::GetUserAgent() { return CurrentUserAgent(); }

void App::SetDefaultConfigPath(const char* path) { StoreDefaultConfigPath(path); }

}  // namespace firebase
