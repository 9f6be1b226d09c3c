// A named, configured Firebase app, and the process-wide registry of live apps.
//
// Ownership: `Create` returns an app owned by the registry's caller in
// principle, but apps are meant to live until the process ends; deleting one
// removes it from the registry and stops its heartbeat worker. Each app holds
// its options by value and its private part (heartbeat controller, date
// provider) by owning pointer.
//
// Thread-safety: every static operation may be called from any thread. The app
// map, the library registry and the calls made while an app is added or removed
// (app initializer callbacks, clean-up functions) run under the app registry
// lock, which is recursive and the outermost lock of the app core.
// `GetInstance()` reads the default app without the lock.
//
// Every member is defined in app.cc, which hands the work to the app registry (app_registry.h),
// the library registry (library_registry.h) and the configuration file (config_file.h).
#ifndef FIREBASE_APP_APP_APP_H_
#define FIREBASE_APP_APP_APP_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "firebase_app/app/app_options.h"
#include "firebase_app/app/init_result.h"

namespace firebase {

class AppPrivate;
struct OptionsCompletion;

// The name of the default app.
extern const char kDefaultAppName[];

class App {
 public:
  // Removes the app from the registry first (from then on no lookup finds it and its name is
  // free), then stops its heartbeat worker, without waiting for another process's lock on the
  // heartbeat file, and releases its heartbeat controller.
  ~App();

  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Creates and registers the app `name` from a copy of `options` whose missing
  // App ID, API key and Project ID are completed from the default configuration
  // files, then starts recording its daily heartbeat on a worker thread of its
  // own. If an app of that name exists it is returned unchanged (logged;
  // `options` are ignored). Returns null, with nothing registered, when a
  // required option is still empty. The whole creation is one step under the
  // app registry lock. Throws std::range_error("bad conversion") if the app's
  // package name and name are not well-formed UTF-8 (or the error that stopped
  // its heartbeat controller): the creation is rolled back, leaving the app
  // map and the library registry as they were.
  static App* Create(const AppOptions& options, const char* name);
  // As above. When null is returned because a required option stayed empty, `*completion` (if
  // given) holds the options as completed and every configuration file looked for, so that the
  // caller can say what to fix; it is left alone otherwise.
  static App* Create(const AppOptions& options, const char* name, OptionsCompletion* completion);
  // As above, with the name ending at its first NUL byte as a name given as text does. The
  // app's own name is taken over from `name` when the app is created, so that a large name is
  // not copied; `name` is left as it was otherwise.
  static App* Create(const AppOptions& options, std::string&& name, OptionsCompletion* completion);
  // Create(options, kDefaultAppName).
  static App* Create(const AppOptions& options);
  // Creates the default app from the default configuration files; null if none
  // can be read.
  static App* Create();

  // The default app, or null. Read without the registry lock.
  static App* GetInstance();
  // The app named `name`, or null.
  static App* GetInstance(const char* name);
  // Every live app: all but the default app in byte-wise order of name, then
  // the default app.
  static std::vector<App*> GetApps();

  const char* name() const { return name_.c_str(); }
  const AppOptions& options() const { return options_; }

  // Registers `library` with `version` (NUL-terminated texts) and rebuilds the
  // user agent when the stored version changes. `platform_resource` is ignored
  // on this platform (pass null).
  static void RegisterLibrary(const char* library, const char* version, void* platform_resource);

  // The current user-agent text ("" when nothing is registered). Valid until
  // the library registry next changes or is destroyed: copy it at once.
  static const char* GetUserAgent();

  // Sets the folder searched for the default configuration files (UTF-8; not
  // validated). A backslash (on POSIX a slash) is appended when the text is not
  // empty and does not end in a slash or backslash.
  static void SetDefaultConfigPath(const char* path);

 private:
  friend class AppTestPeer;

  App(std::string name, const AppOptions& options);

  // Registered with std::atexit by the first app created. Apps are never deleted and their
  // heartbeat workers run until the process ends; this lets each worker finish the work already
  // due (a heartbeat file being written) and stops it, so that the exit does not cut it short.
  // Every worker is signalled before any is joined, and none waits for another process's lock on
  // its heartbeat file, so the exit never waits on another process.
  static void StopHeartbeatWorkersAtExit();

  std::string name_;
  AppOptions options_;
  // Module name to the result of its app initializer; filled when the app is
  // registered.
  std::map<std::string, InitResult> initializer_results_;
  std::unique_ptr<AppPrivate> private_;
};

}  // namespace firebase

#endif  // FIREBASE_APP_APP_APP_H_
