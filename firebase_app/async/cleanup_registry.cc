#include "firebase_app/async/cleanup_registry.h"

#include <algorithm>

#include "firebase_app/base/no_destructor.h"

namespace firebase {
namespace {

// The process-wide owner map. It is built on first use and never destroyed (an empty map stands
// for "no owners"), so a registry destroyed during process exit still finds it intact.
struct OwnerMap {
  Mutex mutex;
  std::map<void*, CleanupRegistry*> registries TAVROLIN_GUARDED_BY(mutex);
};

OwnerMap& GetOwnerMap() {
  static NoDestructor<OwnerMap> owner_map;
  return *owner_map;
}

}  // namespace

CleanupRegistry::~CleanupRegistry() {
  {
    MutexLock lock(mutex_);
    RunAllLocked();
  }
  OwnerMap& owner_map = GetOwnerMap();
  MutexLock lock(owner_map.mutex);
  for (void* owner : owners_) owner_map.registries.erase(owner);
  owners_.clear();
}

void CleanupRegistry::AddObject(void* object, CleanupFn fn) {
  MutexLock lock(mutex_);
  cleanup_fns_[object] = fn;
}

void CleanupRegistry::RemoveObject(void* object) {
  MutexLock lock(mutex_);
  cleanup_fns_.erase(object);
}

void CleanupRegistry::RunAll() {
  MutexLock lock(mutex_);
  RunAllLocked();
}

void CleanupRegistry::RunAllLocked() {
  if (cleaned_up_) return;
  while (!cleanup_fns_.empty()) {
    const auto first = cleanup_fns_.begin();
    void* object = first->first;
    first->second(object);  // may add or remove entries, even its own
    cleanup_fns_.erase(object);
  }
  cleaned_up_ = true;
}

void CleanupRegistry::BindOwner(void* owner) {
  OwnerMap& owner_map = GetOwnerMap();
  MutexLock lock(owner_map.mutex);
  UnbindOwner(owner);  // the owner-map lock is recursive
  owner_map.registries[owner] = this;
  owners_.push_back(owner);
}

void CleanupRegistry::UnbindOwner(void* owner) {
  OwnerMap& owner_map = GetOwnerMap();
  MutexLock lock(owner_map.mutex);
  const auto bound = owner_map.registries.find(owner);
  if (bound == owner_map.registries.end()) return;
  std::vector<void*>& owners = bound->second->owners_;
  owners.erase(std::remove(owners.begin(), owners.end(), owner), owners.end());
  owner_map.registries.erase(bound);
}

CleanupRegistry* CleanupRegistry::ForOwner(void* owner) {
  OwnerMap& owner_map = GetOwnerMap();
  MutexLock lock(owner_map.mutex);
  const auto bound = owner_map.registries.find(owner);
  return bound == owner_map.registries.end() ? nullptr : bound->second;
}

}  // namespace firebase
