/*
 * Keeps a sorted map of app entries and a separate atomic pointer to the default app, both changed
 * together under the recursive registry lock. AddApp publishes the app first and then runs the
 * initializers, while RemoveApp runs its callbacks first and then erases the entry, so code called
 * from either side can still look the app up. The callback-module reference taken in AddApp is
 * given back in RemoveApp.
 */
#include "firebase_app/app/app_registry.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "base/thread_annotations.h"
#include "firebase_app/app/app_initializer.h"
#include "firebase_app/app/library_registry.h"
#include "firebase_app/async/callback_queue.h"
#include "firebase_app/base/escaped_text.h"
#include "firebase_app/base/log.h"

namespace firebase {

namespace app_registry {
namespace {

// Keyed by a view of each app's own name, which outlives its entry (~App removes the entry).
using AppMap = std::map<std::string_view, std::unique_ptr<AppData>>;

// Exists while at least one app is live.
AppMap* g_apps TAVROLIN_GUARDED_BY(AppRegistryLock()) = nullptr;
// Written under the app registry lock, read with or without it.
std::atomic<App*> g_default_app{nullptr};

// The low 32 bits of an address, as logged.
unsigned int LowAddressBits(const void* pointer) {
  // The mask fits a 64-bit address to the %08x of the log lines: 0x00007ff612345678 is logged as
  // 0x12345678.
  return static_cast<unsigned int>(reinterpret_cast<uintptr_t>(pointer) & 0xFFFFFFFFu);
}

// An API key as it may appear in a log: at most its last four characters, and none of a key
// too short to hide the rest.
std::string MaskApiKey(const std::string& key) {
  constexpr size_t kShownCharacters = 4;
  if (key.empty()) return key;
  // Eight characters or fewer show nothing; with nine, the last four appear and five stay hidden.
  // An empty key stays empty, so the log still tells that none was set.
  if (key.size() <= 2 * kShownCharacters) return "****";
  return "****" + key.substr(key.size() - kShownCharacters);
}

// `name` must not be null, since it is turned into a string_view for the search. The entry stays
// owned by the map.
AppData* FindEntry(const char* name) TAVROLIN_REQUIRES(AppRegistryLock()) {
  if (!g_apps) return nullptr;
  auto found = g_apps->find(name);
  return found == g_apps->end() ? nullptr : found->second.get();
}

}  // namespace

AppData::AppData(App* app) : app(app), logger(&SystemLogger::Get(), kLogLevelVerbose) {
  cleanup.BindOwner(app);
}

App* AddApp(App* app, std::map<std::string, InitResult>* results) {
  if (FindAppByName(app->name())) {
    LogAssert("!existing_app");
    return nullptr;
  }
  MutexLock lock(AppRegistryLock());
  if (IsDefaultAppName(app->name())) g_default_app = app;
  auto entry = std::make_unique<AppData>(app);
  if (!g_apps) g_apps = new AppMap();
  (*g_apps)[std::string_view(app->name())] = std::move(entry);
  const AppOptions& options = app->options();
  LogDebug(
      "Added app name=%s: options, api_key=%s, app_id=%s, database_url=%s, "
      "messaging_sender_id=%s, storage_bucket=%s, project_id=%s (0x%08x)",
      LoggedText(app->name()).c_str(), MaskApiKey(options.api_key()).c_str(), options.app_id(),
      options.database_url(), options.messaging_sender_id(), options.storage_bucket(),
      options.project_id(), LowAddressBits(app));
  callback::Initialize();
  // Runs after the entry is in the map, because an initializer may call back into the registry on
  // this thread, for example to find `app` by name.
  AppInitializer::RunAppCreated(app, results);
  return app;
}

std::unique_ptr<AppData> RemoveApp(App* app) {
  MutexLock lock(AppRegistryLock());
  if (!g_apps) return nullptr;
  auto found = g_apps->find(std::string_view(app->name()));
  if (found == g_apps->end()) {
    callback::Terminate(false);
    return nullptr;
  }
  LogDebug("Deleting app %s (0x%08x)", LoggedText(app->name()).c_str(), LowAddressBits(app));
  // The entry stays in the map during these callbacks. That keeps the map from becoming empty and
  // being deleted, and `found` valid, should a callback add or remove other apps.
  found->second->cleanup.RunAll();
  AppInitializer::RunAppDestroyed(app);
  std::unique_ptr<AppData> removed = std::move(found->second);
  g_apps->erase(found);
  if (g_default_app == app) g_default_app = nullptr;
  if (g_apps->empty()) {
    delete g_apps;
    g_apps = nullptr;
    callback::Terminate(true);
    DestroyLibraryRegistry();
  } else {
    callback::Terminate(false);
  }
  return removed;
}

App* FindAppByName(const char* name) {
  MutexLock lock(AppRegistryLock());
  const AppData* entry = FindEntry(name);
  return entry ? entry->app : nullptr;
}

Logger* FindAppLoggerByName(const char* name) {
  MutexLock lock(AppRegistryLock());
  AppData* entry = FindEntry(name);
  return entry ? &entry->logger : nullptr;
}

std::vector<App*> GetAllApps() {
  MutexLock lock(AppRegistryLock());
  std::vector<App*> apps;
  if (!g_apps) return apps;
  App* default_app = nullptr;
  // The default name sorts among the others: Z, __FIRAPP_DEFAULT, a, b is the map order, and Z, a,
  // b, __FIRAPP_DEFAULT is returned.
  for (const auto& [name, entry] : *g_apps) {
    if (name == kDefaultAppName) {
      default_app = entry->app;
    } else {
      apps.push_back(entry->app);
    }
  }
  if (default_app) apps.push_back(default_app);
  return apps;
}

App* GetDefaultApp() { return g_default_app; }

App* GetAnyApp() {
  if (App* default_app = g_default_app) return default_app;
  MutexLock lock(AppRegistryLock());
  return g_apps && !g_apps->empty() ? g_apps->begin()->second->app : nullptr;
}

void DestroyAllApps() {
  // Works on a copy of the list, as each deletion erases from the map and the last one deletes it.
  std::vector<App*> apps = GetAllApps();
  for (App* app : apps) delete app;
}

bool IsDefaultAppName(const char* name) { return std::strcmp(name, kDefaultAppName) == 0; }

}  // namespace app_registry
}  // namespace firebase
