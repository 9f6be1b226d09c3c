/*
 * Keeps one process-wide table of library names and versions and derives the user-agent text from
 * it. The free functions take the app registry lock, reach the table through Registry(), which
 * creates it on demand, and leave storing and text building to LibraryRegistry. Storing an entry
 * doesn't refresh the text: the caller must call RebuildUserAgent when RegisterLibrary reports a
 * change, which lets a batch of entries pay for one rebuild.
 */
#include "firebase_app/app/library_registry.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "base/thread_annotations.h"
#include "firebase_app/base/log.h"
#include "firebase_app/base/no_destructor.h"

namespace firebase {
namespace {

const struct {
  const char* name;
  const char* version;
} kBuiltInLibraries[] = {{"fire-cpp", "13.5.0"},
                         {"fire-cpp-os", "windows"},
                         {"fire-cpp-arch", "x86_64"},
                         {"fire-cpp-stl", "MD"},
                         {"fire-cpp-buildsrc", "github_action_built"}};

// Searched from left to right, so the order is a ranking. "fire-cpp" must stay last: it is also a
// built-in entry and would otherwise hide the SDKs wrapped around it.
const char* const kOuterSdkNames[] = {"fire-unity", "fire-mono", "fire-cpp"};

LibraryRegistry* g_library_registry TAVROLIN_GUARDED_BY(AppRegistryLock()) = nullptr;

LibraryRegistry& Registry() TAVROLIN_REQUIRES(AppRegistryLock()) {
  if (!g_library_registry) g_library_registry = new LibraryRegistry();
  return *g_library_registry;
}

}  // namespace

Mutex& AppRegistryLock() {
  // Recursive because locked functions call each other: RegisterBuiltInLibraries holds the lock
  // while RegisterLibraryVersion takes it again.
  static NoDestructor<Mutex> lock(Mutex::kModeRecursive);
  return *lock;
}

bool LibraryRegistry::RegisterLibrary(const std::string& name, const std::string& version) {
  // Stays true for a new name and for an entry whose stored version is empty; neither case warns.
  // Only a non-empty stored version is compared with the new one.
  bool changed = true;
  auto found = libraries_.find(name);
  if (found != libraries_.end() && !found->second.empty()) {
    changed = found->second != version;
    if (changed) {
      LogWarning(
          "Library %s is already registered with version %s. This will be overridden with "
          "version %s.",
          name.c_str(), found->second.c_str(), version.c_str());
    }
  }
  libraries_[name] = version;
  return changed;
}

void LibraryRegistry::RebuildUserAgent() {
  user_agent_.clear();
  for (const auto& [name, version] : libraries_) {
    user_agent_ += name;
    user_agent_ += '/';
    user_agent_ += version;
    user_agent_ += ' ';
  }
  // Drops the blank after the last pair, so "a/1 b/2 " becomes "a/1 b/2". With no entries the text
  // is empty, and pop_back on an empty string is undefined.
  if (!user_agent_.empty()) user_agent_.pop_back();
}

std::string LibraryRegistry::GetVersion(const std::string& name) const {
  auto found = libraries_.find(name);
  return found == libraries_.end() ? std::string() : found->second;
}

void RegisterLibraryVersion(const char* library, const char* version) {
  MutexLock lock(AppRegistryLock());
  LibraryRegistry& registry = Registry();
  if (registry.RegisterLibrary(library, version)) registry.RebuildUserAgent();
}

const char* CurrentUserAgent() {
  MutexLock lock(AppRegistryLock());
  return Registry().user_agent().c_str();
}

void RegisterBuiltInLibraries(void* /*platform_resource*/) {
  MutexLock lock(AppRegistryLock());
  // Without this check a second call would overwrite a built-in name that has been given another
  // version since. The flag lives in the registry, so destroying the registry allows the built-ins
  // to be registered anew.
  if (Registry().built_ins_registered()) return;
  for (const auto& library : kBuiltInLibraries) {
    RegisterLibraryVersion(library.name, library.version);
  }
  Registry().set_built_ins_registered();
}

std::string GetLibraryVersion(const char* name) {
  MutexLock lock(AppRegistryLock());
  return Registry().GetVersion(name);
}

void FindOuterSdk(std::string* sdk, std::string* version) {
  MutexLock lock(AppRegistryLock());
  sdk->clear();
  version->clear();
  for (const char* name : kOuterSdkNames) {
    std::string found = Registry().GetVersion(name);
    // GetVersion answers "" both for an unknown name and for an empty version, so either way the
    // search moves on to the next name.
    if (!found.empty()) {
      *sdk = name;
      *version = std::move(found);
      return;
    }
  }
}

void RegisterFromUserAgentString(const char* text) {
  MutexLock lock(AppRegistryLock());
  LibraryRegistry& registry = Registry();
  const std::string_view all(text);
  bool changed = false;
  size_t start = 0;
  while ((start = all.find_first_not_of(' ', start)) != std::string_view::npos) {
    // The last token has no blank after it; find then returns npos, and min clamps it to the end
    // of the text.
    const size_t end = std::min(all.find(' ', start), all.size());
    std::string_view token = all.substr(start, end - start);
    start = end;
    const size_t name_start = token.find_first_not_of('/');
    if (name_start == std::string_view::npos) continue;
    // Leading slashes are dropped so that the name can't be empty: "//a/1" registers "a" with "1".
    // Only the first slash after that splits, so "a/1/2" gives name "a" and version "1/2".
    token.remove_prefix(name_start);
    const size_t slash = token.find('/');
    const std::string_view name = token.substr(0, slash);
    const std::string_view version =
        slash == std::string_view::npos ? std::string_view() : token.substr(slash + 1);
    // `|=` evaluates the call for each token; a short-circuiting `||` would stop registering after
    // the first change.
    changed |= registry.RegisterLibrary(std::string(name), std::string(version));
  }
  if (changed) registry.RebuildUserAgent();
}

void DestroyLibraryRegistry() {
  MutexLock lock(AppRegistryLock());
  delete g_library_registry;
  g_library_registry = nullptr;
}

std::unique_ptr<LibraryRegistry> CopyLibraryRegistry() {
  MutexLock lock(AppRegistryLock());
  return g_library_registry ? std::make_unique<LibraryRegistry>(*g_library_registry) : nullptr;
}

void RestoreLibraryRegistry(std::unique_ptr<LibraryRegistry> copy) {
  MutexLock lock(AppRegistryLock());
  delete g_library_registry;
  // Takes ownership from `copy`. A null copy leaves no registry, the state it stood for when it
  // was taken.
  g_library_registry = copy.release();
}

}  // namespace firebase
