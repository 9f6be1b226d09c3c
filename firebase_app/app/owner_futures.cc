/*
 * Creates, finds and destroys future sets through one map that both functions reach only under the
 * same lock. Callers get a raw pointer, which dangles once its owner is released.
 */
#include "firebase_app/app/owner_futures.h"

#include <map>
#include <memory>

#include "base/thread_annotations.h"
#include "firebase_app/base/mutex.h"
#include "firebase_app/base/no_destructor.h"

namespace firebase {
namespace {

typedef std::map<const void*, std::unique_ptr<ReferenceCountedFutureImpl>> OwnerMap;

Mutex& OwnerMapLock() {
  static NoDestructor<Mutex> lock(Mutex::kModeRecursive);
  return *lock;
}

OwnerMap* g_owner_map TAVROLIN_GUARDED_BY(OwnerMapLock()) = nullptr;  // Created on first use.

}  // namespace

ReferenceCountedFutureImpl* AcquireOwnerFutures(const void* owner, size_t function_count) {
  MutexLock lock(OwnerMapLock());
  if (g_owner_map == nullptr) g_owner_map = new OwnerMap();
  // Indexing inserts an empty pointer for an unknown owner, which the next line takes as the sign
  // to create the set.
  std::unique_ptr<ReferenceCountedFutureImpl>& futures = (*g_owner_map)[owner];
  if (!futures) futures = std::make_unique<ReferenceCountedFutureImpl>(function_count);
  return futures.get();
}

void ReleaseOwnerFutures(const void* owner) {
  // Declared before the lock, so the set is destroyed after this function's lock is released.
  std::unique_ptr<ReferenceCountedFutureImpl> released;
  MutexLock lock(OwnerMapLock());
  if (g_owner_map == nullptr) return;
  auto found = g_owner_map->find(owner);
  if (found == g_owner_map->end()) return;
  released = std::move(found->second);
  g_owner_map->erase(found);
}

}  // namespace firebase
