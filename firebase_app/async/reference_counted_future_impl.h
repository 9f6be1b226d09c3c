// ReferenceCountedFutureImpl: the future API of the app core. It allocates futures, keeps one
// reference-counted record per future, completes futures, runs their completion callbacks and
// remembers the most recent future of each of its functions (by function index).
//
// Thread-safety: every operation may be called from any thread; one recursive lock guards the
// records, so completion callbacks and clean-up functions may call back into the same API on the
// same thread. Completion callbacks run on the completing thread with that thread's hold on the
// lock given up for the call.
//
// Failure: broken invariants are reported with LogAssert carrying the violated condition (the
// default log sink ends the process). Queries on an id without a record answer status
// kFutureStatusInvalid, error -1, message "Invalid Future" and no data.
//
// Destruction detaches every Future and FutureHandle still attached, then destroys the remaining
// records, logging a warning for each one that was still held by something other than a Future.

#ifndef FIREBASE_APP_ASYNC_REFERENCE_COUNTED_FUTURE_IMPL_H_
#define FIREBASE_APP_ASYNC_REFERENCE_COUNTED_FUTURE_IMPL_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "base/thread_annotations.h"
#include "firebase_app/async/cleanup_registry.h"
#include "firebase_app/async/future.h"
#include "firebase_app/base/mutex.h"

namespace firebase {

class ReferenceCountedFutureImpl : public detail::FutureApiInterface {
 public:
  typedef void (*DataDeleteFn)(void* data);

  // `function_count` last results, all empty at first.
  explicit ReferenceCountedFutureImpl(size_t function_count);
  ~ReferenceCountedFutureImpl() override;
  ReferenceCountedFutureImpl(const ReferenceCountedFutureImpl&) = delete;
  ReferenceCountedFutureImpl& operator=(const ReferenceCountedFutureImpl&) = delete;

  void AddReference(const FutureHandle& handle) override;
  void DropReference(const FutureHandle& handle) override;
  FutureStatus GetFutureStatus(const FutureHandle& handle) override;
  int GetErrorCode(const FutureHandle& handle) override;
  const char* GetErrorMessage(const FutureHandle& handle) override;
  void* GetResultData(const FutureHandle& handle) override;
  detail::CallbackToken AddCompletionCallback(const FutureHandle& handle,
                                              detail::CompletionCallback callback, void* user_data,
                                              detail::UserDataDeleteFn user_data_delete_fn,
                                              bool single) override;
  void RemoveCompletionCallback(const FutureHandle& handle,
                                const detail::CallbackToken& token) override;
  detail::CallbackToken AddCompletionFunction(const FutureHandle& handle,
                                              detail::CompletionFunction function,
                                              bool single) override;
  void TrackFuture(Future* future) override;
  void UntrackFuture(Future* future) override;
  void TrackHandle(FutureHandle* handle) override;
  void UntrackHandle(FutureHandle* handle) override;

  // A new pending future owning `data` (freed with `data_delete_fn` when the future goes). With
  // `function_index` in range it also becomes that function's last result; a negative index
  // records none.
  FutureHandle AllocateFuture(int function_index, void* data = nullptr,
                              DataDeleteFn data_delete_fn = nullptr);
  // Completes a pending future (`error_message` none: empty) and its proxies, then runs its
  // completion callbacks on this thread. Completing twice is an assertion. An id without a record
  // is ignored. Deletes this API afterwards if MarkForDeletion() was called.
  void CompleteFuture(const FutureHandle& handle, int error, const char* error_message);
  // The function's most recent future. While it is pending every call returns a new proxy future
  // of its own, completed together with it.
  Future LastResult(int function_index);
  // Attaches context data, freed with `delete_context_data_fn` when the future goes.
  void SetContextData(const FutureHandle& handle, void* context_data,
                      DataDeleteFn delete_context_data_fn);
  // Makes the next CompleteFuture() delete this API (which must then be heap-allocated).
  void MarkForDeletion();

  // Whether references are held beyond those of the last results.
  bool IsReferencedExternally();
  // Whether no future is pending and no completion callback is running.
  bool IsSafeToDelete();

 private:
  struct CompletionEntry;
  struct FutureBacking;
  class ProxyGroup;
  struct ProxyContext;

  FutureBacking* Find(uint64_t id) TAVROLIN_REQUIRES(mutex_);
  void DropReferenceLocked(uint64_t id) TAVROLIN_REQUIRES(mutex_);
  void DestroyBacking(FutureBacking* backing) TAVROLIN_REQUIRES(mutex_);
  // Marks the future complete, completes its proxies and runs its callbacks; no deletion.
  void Complete(uint64_t id, int error, const char* error_message);
  // Called with mutex_ held once by the caller; gives that hold back before returning.
  void RunCallbacksAndUnlock(uint64_t id) TAVROLIN_RELEASE(mutex_);
  // Installs `entry`; false (entry freed) when the id has no record.
  bool AddCompletionEntry(const FutureHandle& handle, std::unique_ptr<CompletionEntry> entry,
                          bool single, detail::CallbackToken* token);

  Mutex mutex_;
  std::map<uint64_t, std::unique_ptr<FutureBacking>> backings_ TAVROLIN_GUARDED_BY(mutex_);
  uint64_t next_handle_id_ TAVROLIN_GUARDED_BY(mutex_) = 1;       // Never 0.
  std::vector<Future> last_results_ TAVROLIN_GUARDED_BY(mutex_);  // Fixed length.
  CleanupRegistry tracked_futures_;
  CleanupRegistry tracked_handles_;
  bool running_callback_ TAVROLIN_GUARDED_BY(mutex_) = false;
  bool delete_pending_ TAVROLIN_GUARDED_BY(mutex_) = false;
};

}  // namespace firebase

#endif  // FIREBASE_APP_ASYNC_REFERENCE_COUNTED_FUTURE_IMPL_H_
