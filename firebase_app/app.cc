#include "firebase_app/app.h"

#include <memory>
#include <utility>
#include <vector>

#include "firebase_app/app_private.h"
#include "firebase_app/app_registry.h"
#include "firebase_app/library_registry.h"
#include "firebase_app/log.h"
#include "firebase_app/semaphore.h"

namespace firebase {
namespace {

constexpr char kVersionText[] = "Firebase C++ 13.5.0";

}  // namespace

App::App(const char* name, const AppOptions& options)
    : name_(name), options_(options), private_(std::make_unique<AppPrivate>()) {}

App::~App() {
  // The heartbeat worker logs through this app's logger, which its registry entry owns: stop the
  // worker (by dropping the app's reference to the controller) before the entry goes.
  private_->heartbeat_controller.reset();
  app_registry::RemoveApp(this);
}

App* App::Create(const AppOptions& options, const char* name) {
  return Create(options, name, nullptr);
}

App* App::Create(const AppOptions& options, const char* name, OptionsCompletion* completion) {
  std::unique_ptr<App> app;
  {
    // One step: no other thread can register the same name between the check and AddApp.
    MutexLock lock(AppRegistryLock());
    if (App* existing = app_registry::FindAppByName(name)) {
      LogError("App %s already created, options will not be applied.", name);
      return existing;
    }
    LogDebug("Creating Firebase App %s for %s", name, kVersionText);
    LogDebug("Validating semaphore creation.");
    { Semaphore probe(0); }
    AppOptions completed = options;
    std::vector<ConfigFileLookup> lookups;
    if (!completed.FillRequiredFromDefaults(&lookups)) {
      if (completion) *completion = {completed, std::move(lookups)};
      return nullptr;
    }
    RegisterBuiltInLibraries(nullptr);
    app.reset(new App(name, completed));
    app_registry::AddApp(app.get(), &app->initializer_results_);
  }
  // If the controller cannot be built, the app is deleted again, which unregisters it.
  const std::string app_id = std::string(app->options_.package_name()) + "." + name;
  Logger* logger = app_registry::FindAppLoggerByName(name);
  app->private_->heartbeat_controller = std::make_shared<heartbeat::HeartbeatController>(
      app_id, *logger, app->private_->date_provider);
  app->private_->heartbeat_controller->RecordHeartbeat();
  return app.release();
}

App* App::Create(const AppOptions& options) { return Create(options, kDefaultAppName); }

App* App::Create() {
  const std::unique_ptr<AppOptions> options(LoadFromDefaultFiles(nullptr));
  return options ? Create(*options, kDefaultAppName) : nullptr;
}

App* App::GetInstance() { return app_registry::GetDefaultApp(); }

App* App::GetInstance(const char* name) { return app_registry::FindAppByName(name); }

std::vector<App*> App::GetApps() { return app_registry::GetAllApps(); }

}  // namespace firebase
