// The process-wide registry of live apps: one entry (`AppData`) per app name, the default-app
// pointer, and the operations the app class and other app-core parts use on them.
//
// Every operation runs under the app registry lock (AppRegistryLock(), recursive), except
// `GetDefaultApp` and the first step of `GetAnyApp`, which read the default-app pointer
// atomically without it. The app map exists exactly while at least one app is live.
#ifndef FIREBASE_APP_APP_APP_REGISTRY_H_
#define FIREBASE_APP_APP_APP_REGISTRY_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "firebase_app/app/app.h"
#include "firebase_app/async/cleanup_registry.h"
#include "firebase_app/base/logger.h"

namespace firebase {
namespace app_registry {

// One registry entry. Owned by the registry; the app is not.
struct AppData {
  explicit AppData(App* app);

  App* const app;
  // Bound to the app as its owner; run when the app is removed.
  CleanupRegistry cleanup;
  // The app's logger: parent the system logger, own level kLogLevelVerbose.
  Logger logger;
};

// Registers `app` under its name, takes a callback-module reference and runs the app
// initializers into `results`. Returns `app`, or null (after the assertion "!existing_app") if
// the name is taken.
App* AddApp(App* app, std::map<std::string, InitResult>* results);

// Removes `app`'s entry (running its clean-up functions and the app initializers' destruction
// functions) and gives back the callback-module reference; the last removal also discards the
// library registry. Returns the removed entry (null when `app` was not registered), which the
// caller destroys once nothing uses the app's logger any more.
std::unique_ptr<AppData> RemoveApp(App* app);

App* FindAppByName(const char* name);
// The logger of the app named `name`, owned by its entry, or null.
Logger* FindAppLoggerByName(const char* name);
// All apps but the default app in byte-wise order of name, then the default app.
std::vector<App*> GetAllApps();
App* GetDefaultApp();
// The default app, else the app with the smallest name, else null.
App* GetAnyApp();
// Deletes every app, the default app last.
void DestroyAllApps();
bool IsDefaultAppName(const char* name);

}  // namespace app_registry
}  // namespace firebase

#endif  // FIREBASE_APP_APP_APP_REGISTRY_H_
