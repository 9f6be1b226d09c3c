/*
 * Keeps a process-wide map from module name to initializer record, which constructing a record
 * fills and the run methods walk to call the callbacks of enabled records. The map holds bare
 * pointers, and each record carries its own enabled flag, so switching a module on or off leaves
 * the map unchanged. Callbacks run in name order because the map is sorted, whatever the order of
 * registration.
 */
#include "firebase_app/app/app_initializer.h"

#include "base/thread_annotations.h"
#include "firebase_app/base/log.h"
#include "firebase_app/base/mutex.h"
#include "firebase_app/base/no_destructor.h"

namespace firebase {
namespace {

typedef std::map<std::string, AppInitializer*> Registry;

// Recursive because callbacks run with this lock held: one that calls IsEnabled or EnableByName on
// the same thread would otherwise deadlock.
Mutex& RegistryLock() {
  static NoDestructor<Mutex> lock(Mutex::kModeRecursive);
  return *lock;
}

// Created on the first registration; destroyed only by tests (UnregisterAll).
Registry* g_registry TAVROLIN_GUARDED_BY(RegistryLock()) = nullptr;

const char* EnablingText(bool enable) { return enable ? "Enabling" : "Disabling"; }

}  // namespace

AppInitializer::AppInitializer(const char* module_name, CreateFn created, DestroyFn destroyed,
                               bool enabled)
    : module_name_(module_name), created_(created), destroyed_(destroyed), enabled_(enabled) {
  // The pointer is null before any static constructor runs, so static records in different source
  // files can register in any order; the first builds the map.
  if (g_registry == nullptr) g_registry = new Registry();
  if (g_registry->count(module_name_) != 0) {
    LogWarning("%s is already registered for callbacks on app initialization,  ignoring.",
               module_name_);
    return;
  }
  LogDebug("Registered app initializer %s (enabled: %d)", module_name_, enabled_ ? 1 : 0);
  (*g_registry)[module_name_] = this;
}

void AppInitializer::RunAppCreated(App* app, ResultMap* results) {
  // Cleared before the null check, so stale entries go even when nothing was ever registered.
  if (results != nullptr) results->clear();
  MutexLock lock(RegistryLock());
  if (g_registry == nullptr) return;
  for (const auto& entry : *g_registry) {
    const AppInitializer& initializer = *entry.second;
    if (!initializer.enabled_) continue;
    InitResult result =
        initializer.created_ != nullptr ? initializer.created_(app) : kInitResultSuccess;
    if (results != nullptr) (*results)[entry.first] = result;
  }
}

void AppInitializer::RunAppDestroyed(App* app) {
  MutexLock lock(RegistryLock());
  if (g_registry == nullptr) return;
  // Same ascending order as creation, not the reverse: "m.a" is told before "m.b" both times.
  for (const auto& entry : *g_registry) {
    const AppInitializer& initializer = *entry.second;
    if (initializer.enabled_ && initializer.destroyed_ != nullptr) initializer.destroyed_(app);
  }
}

void AppInitializer::EnableAll(bool enable) {
  MutexLock lock(RegistryLock());
  if (g_registry == nullptr) return;
  LogDebug("%s all app initializers", EnablingText(enable));
  for (const auto& entry : *g_registry) {
    LogDebug("%s %s", enable ? "Enable" : "Disable", entry.first.c_str());
    entry.second->enabled_ = enable;
  }
}

void AppInitializer::EnableByName(const char* module_name, bool enable) {
  MutexLock lock(RegistryLock());
  if (g_registry == nullptr) return;
  auto found = g_registry->find(module_name);
  if (found == g_registry->end()) {
    LogDebug("App initializer %s not found, failed to enable.", module_name);
    return;
  }
  LogDebug("%s app initializer %s", EnablingText(enable), module_name);
  found->second->enabled_ = enable;
}

void AppInitializer::UnregisterAll() {
  MutexLock lock(RegistryLock());
  // Frees the map but not the records, which it does not own. The null lets the next constructor
  // build a new map.
  delete g_registry;
  g_registry = nullptr;
}

bool AppInitializer::IsEnabled(const char* module_name) {
  MutexLock lock(RegistryLock());
  if (g_registry == nullptr) return false;
  auto found = g_registry->find(module_name);
  return found != g_registry->end() && found->second->enabled_;
}

}  // namespace firebase
