// The process-wide registry of library names and versions, and the user-agent text built from it.
//
// Every operation runs entirely under the app registry lock (recursive; shared with the app
// registry, where it is the outermost lock). All but `DestroyLibraryRegistry` create the registry
// on first use; `DestroyLibraryRegistry` (run when the last app is removed) forgets everything.
#ifndef FIREBASE_APP_APP_LIBRARY_REGISTRY_H_
#define FIREBASE_APP_APP_LIBRARY_REGISTRY_H_

#include <map>
#include <memory>
#include <string>

#include "firebase_app/base/mutex.h"

namespace firebase {

// The app registry lock: one recursive mutex for the whole process, never destroyed, so that a
// worker thread still running at exit can take it.
Mutex& AppRegistryLock();

// One version per library name, and the user agent: "name/version" pairs in byte-wise order of
// name, separated by single blanks. Callers hold the app registry lock.
class LibraryRegistry {
 public:
  // Stores `version` under `name`. Returns true if the stored version changed; warns when a
  // non-empty version is replaced by a different one.
  bool RegisterLibrary(const std::string& name, const std::string& version);
  // Rebuilds the user agent from every entry.
  void RebuildUserAgent();

  const std::string& user_agent() const { return user_agent_; }
  std::string GetVersion(const std::string& name) const;
  bool built_ins_registered() const { return built_ins_registered_; }
  void set_built_ins_registered() { built_ins_registered_ = true; }

 private:
  std::map<std::string, std::string> libraries_;
  std::string user_agent_;
  bool built_ins_registered_ = false;
};

// Stores `version` under `library` (NUL-terminated texts) and rebuilds the user agent when the
// stored version changes. Backs `App::RegisterLibrary`.
void RegisterLibraryVersion(const char* library, const char* version);

// The current user agent ("" when nothing is registered), valid until the registry next changes
// or is destroyed. Backs `App::GetUserAgent`.
const char* CurrentUserAgent();

// Registers the app core's five built-in entries unless they are registered already.
// `platform_resource` is passed on and ignored on this platform.
void RegisterBuiltInLibraries(void* platform_resource);

// The stored version of `name`, or "" if it is not registered.
std::string GetLibraryVersion(const char* name);

// Sets `sdk` and `version` to the first of "fire-unity", "fire-mono", "fire-cpp" registered with
// a non-empty version; both are "" when none is.
void FindOuterSdk(std::string* sdk, std::string* version);

// Registers every "name/version" token of a blank-separated user-agent text. A token without
// "/" registers its name with an empty version; a token made only of "/" is skipped.
void RegisterFromUserAgentString(const char* text);

// Deletes the registry, if any; the next use starts an empty one.
void DestroyLibraryRegistry();

// A copy of the registry as it is now, or null when none exists, for RestoreLibraryRegistry.
// Hold the app registry lock from the copy to the restore, so that no change is lost between.
std::unique_ptr<LibraryRegistry> CopyLibraryRegistry();
// Makes `copy` the registry (null: none exists), as it was when copied.
void RestoreLibraryRegistry(std::unique_ptr<LibraryRegistry> copy);

}  // namespace firebase

#endif  // FIREBASE_APP_APP_LIBRARY_REGISTRY_H_
