// App initializers: hooks by which feature modules take part in the life of every app. A module
// defines one AppInitializer (usually a static object); constructing it registers it under the
// module's name. The app registry calls RunAppCreated when it adds an app and RunAppDestroyed when
// it removes one; both run the enabled initializers in ascending (byte-wise) order of module name.
//
// Thread-safety: RunAppCreated, RunAppDestroyed, EnableAll, EnableByName and IsEnabled share one
// recursive lock and may be called from any thread; the callbacks run with that lock held (and,
// from the app registry, inside the app registry lock). Registration takes no lock and must not
// run concurrently with them.

#ifndef FIREBASE_APP_APP_APP_INITIALIZER_H_
#define FIREBASE_APP_APP_APP_INITIALIZER_H_

#include <map>
#include <string>

#include "firebase_app/app/init_result.h"

namespace firebase {

class App;

class AppInitializer {
 public:
  typedef InitResult (*CreateFn)(App* app);
  typedef void (*DestroyFn)(App* app);
  // Module name to the result of its creation function.
  typedef std::map<std::string, InitResult> ResultMap;

  // Registers this record under `module_name`, which is not copied: the name and the record must
  // stay valid as long as apps can be created or removed. A name already registered keeps its
  // first record and the warning "<name> is already registered for callbacks on app
  // initialization,  ignoring." is logged. `created` and `destroyed` may be null.
  AppInitializer(const char* module_name, CreateFn created, DestroyFn destroyed,
                 bool enabled = true);
  AppInitializer(const AppInitializer&) = delete;
  AppInitializer& operator=(const AppInitializer&) = delete;

  // Calls `created` of every enabled initializer (a null one counts as kInitResultSuccess) and,
  // with `results` given, stores each result under the module name; `results` is cleared first.
  static void RunAppCreated(App* app, ResultMap* results);
  // Calls `destroyed` of every enabled initializer that has one.
  static void RunAppDestroyed(App* app);
  // Enables or disables every registered initializer.
  static void EnableAll(bool enable);
  // Enables or disables one initializer; an unknown name is logged and changes nothing.
  static void EnableByName(const char* module_name, bool enable);
  // Whether the initializer is registered and enabled.
  static bool IsEnabled(const char* module_name);

 private:
  friend class AppInitializerTestPeer;

  // Forgets every registered initializer and the registry itself, so that each test starts as
  // the process did.
  static void UnregisterAll();

  const char* const module_name_;
  const CreateFn created_;
  const DestroyFn destroyed_;
  bool enabled_;  // Guarded by the app-initializer lock.
};

}  // namespace firebase

#endif  // FIREBASE_APP_APP_APP_INITIALIZER_H_
