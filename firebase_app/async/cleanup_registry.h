// CleanupRegistry: clean-up work attached to an owner object, run once when the owner goes away.
//
// Components add an object together with a function that detaches or frees it; the owner runs
// them all with RunAll (or by destroying the registry). A process-wide owner map finds the
// registry bound to a given owner object.
//
// Thread-safety: every operation may be called from any thread. Each registry has its own recursive
// lock, held while clean-up functions run, so a clean-up function may call AddObject or
// RemoveObject on the same registry. The owner map has one more lock; a registry never holds its
// own lock while it takes the owner-map lock.
//
// Ownership: the registry owns nothing it is given; objects and owners are plain pointers used as
// keys and handed back to the clean-up functions.

#ifndef FIREBASE_APP_ASYNC_CLEANUP_REGISTRY_H_
#define FIREBASE_APP_ASYNC_CLEANUP_REGISTRY_H_

#include <map>
#include <vector>

#include "base/thread_annotations.h"
#include "firebase_app/base/mutex.h"

namespace firebase {

typedef void (*CleanupFn)(void* object);

class CleanupRegistry {
 public:
  CleanupRegistry() = default;
  // Runs the clean-up functions unless RunAll already did, then unbinds every bound owner.
  ~CleanupRegistry();

  CleanupRegistry(const CleanupRegistry&) = delete;
  CleanupRegistry& operator=(const CleanupRegistry&) = delete;

  // Registers `fn` for `object`, replacing an earlier function for the same object.
  void AddObject(void* object, CleanupFn fn);
  // Forgets `object` if it is registered.
  void RemoveObject(void* object);

  // The first call runs every registered function once, lowest object pointer first, each with
  // its object and with this registry's lock held. Later calls, and objects added afterwards, run
  // nothing.
  void RunAll();

  // Binds `owner` to this registry, first unbinding it from whichever registry had it.
  void BindOwner(void* owner);
  // Unbinds `owner` from its registry, if it has one.
  static void UnbindOwner(void* owner);
  // The registry bound to `owner`, or null.
  static CleanupRegistry* ForOwner(void* owner);

 private:
  void RunAllLocked() TAVROLIN_REQUIRES(mutex_);

  Mutex mutex_;
  std::map<void*, CleanupFn> cleanup_fns_ TAVROLIN_GUARDED_BY(mutex_);
  bool cleaned_up_ TAVROLIN_GUARDED_BY(mutex_) = false;
  // Owners bound to this registry; guarded by the owner-map lock.
  std::vector<void*> owners_;
};

}  // namespace firebase

#endif  // FIREBASE_APP_ASYNC_CLEANUP_REGISTRY_H_
