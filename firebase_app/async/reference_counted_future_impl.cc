/*
 * Keeps a map from id to reference-counted record and implements the future API on top of it.
 * AllocateFuture creates a pending record, CompleteFuture fills in the outcome and runs the
 * callbacks, and the drop of the last reference removes and destroys the record. Handles, Futures
 * and registered callbacks each account for one reference. One recursive mutex guards the records
 * and is given up around each callback. LastResult gives callers of a pending future separate
 * proxy futures that are completed together with it. The destructor detaches the remaining holders
 * before it destroys what is left.
 */
#include "firebase_app/async/reference_counted_future_impl.h"

#include <cstdint>
#include <list>
#include <string>
#include <utility>

#include "base/thread_annotations.h"
#include "firebase_app/base/log.h"

namespace firebase {

// One registered completion callback; holds one reference on its future while registered.
struct ReferenceCountedFutureImpl::CompletionEntry {
  detail::CompletionCallback callback;
  void* user_data;
  detail::UserDataDeleteFn user_data_delete_fn;

  detail::CallbackToken token() const { return {callback, user_data, user_data_delete_fn}; }
  void DeleteUserData() {
    if (user_data_delete_fn != nullptr) user_data_delete_fn(user_data);
  }
};

// The record of one future.
struct ReferenceCountedFutureImpl::FutureBacking {
  FutureBacking(void* data, DataDeleteFn data_delete_fn)
      : data(data), data_delete_fn(data_delete_fn) {}

  // Records start pending with no references; the handle made in AllocateFuture takes the first.
  FutureStatus status = kFutureStatusPending;
  int error = 0;
  std::string error_message;
  int reference_count = 0;
  // Owned by the record through data_delete_fn. A proxy holds the same pointer as its subject,
  // with a function that deletes nothing.
  void* data;
  DataDeleteFn data_delete_fn;
  void* context_data = nullptr;
  DataDeleteFn context_data_delete_fn = nullptr;
  // Runs before the entries of `callbacks`, which run in the order they were added.
  std::unique_ptr<CompletionEntry> single_callback;
  std::list<std::unique_ptr<CompletionEntry>> callbacks;
  std::unique_ptr<ProxyGroup> proxy;
};

// The proxy futures handed out by LastResult() for one pending future (the subject). Each client
// holds a reference on its proxy and each proxy one on the subject; they are completed with it.
class ReferenceCountedFutureImpl::ProxyGroup {
 public:
  ProxyGroup(ReferenceCountedFutureImpl* api, FutureHandle subject)
      : api_(api), subject_(std::move(subject)) {}

  // Destroys every client future at once.
  ~ProxyGroup() {
    MutexLock lock(mutex_);
    for (FutureHandle& client : clients_) {
      const uint64_t id = client.id();
      {
        MutexLock api_lock(api_->mutex_);
        if (FutureBacking* backing = api_->Find(id)) {
          // Overrides whatever references clients still hold, so the next drop takes the count
          // from 1 to 0 and destroys the record. Destroying it calls RemoveClient on this group,
          // which is why the group's mutex is recursive.
          backing->reference_count = 1;
          api_->DropReferenceLocked(id);
        }
      }
      client = kInvalidFutureHandle;
    }
    clients_.clear();
  }

  ProxyGroup(const ProxyGroup&) = delete;
  ProxyGroup& operator=(const ProxyGroup&) = delete;

  void AddClient(const FutureHandle& proxy) {
    MutexLock lock(mutex_);
    clients_.push_back(proxy);
    // Paired with the DropReference in RemoveClient.
    api_->AddReference(subject_);
  }

  // Run when a proxy's record goes: forgets the client and its reference on the subject.
  void RemoveClient(uint64_t proxy_id) {
    MutexLock lock(mutex_);
    for (FutureHandle& client : clients_) {
      if (client.id() == proxy_id) {
        // Blanked in place rather than erased, because this can run while ~ProxyGroup or
        // CompleteClients is walking the vector.
        client = kInvalidFutureHandle;
        break;
      }
    }
    // While the group is being destroyed, the subject's record has already left the map, so this
    // does nothing.
    api_->DropReference(subject_);
  }

  void CompleteClients(int error, const char* error_message) {
    MutexLock lock(mutex_);
    for (size_t i = 0; i < clients_.size(); ++i) {
      const uint64_t id = clients_[i].id();
      // Calls Complete rather than CompleteFuture, whose deletion check could delete the API in
      // the middle of this loop. Id 0 marks a client already removed.
      if (id != 0) api_->Complete(id, error, error_message);
    }
  }

 private:
  Mutex mutex_{Mutex::kModeRecursive};
  ReferenceCountedFutureImpl* const api_;
  std::vector<FutureHandle> clients_ TAVROLIN_GUARDED_BY(mutex_);
  FutureHandle subject_;
};

// The context data of a proxy future: its group and a reference on the proxy itself.
struct ReferenceCountedFutureImpl::ProxyContext {
  // Not owned. The pointer stays good because ~ProxyGroup destroys its clients' records before the
  // group itself is gone.
  ProxyGroup* group;
  FutureHandle proxy;
};

namespace {

// Satisfies DestroyBacking, which expects a delete function for any non-null data, while leaving a
// proxy's data to its subject.
void DoNotDelete(void*) {}

// Adapts a std::function to the plain callback type: the function object travels as the user data,
// and DeleteCompletionFunction frees it.
void CallCompletionFunction(const Future& future, void* function) {
  (*static_cast<detail::CompletionFunction*>(function))(future);
}

void DeleteCompletionFunction(void* function) {
  delete static_cast<detail::CompletionFunction*>(function);
}

}  // namespace

// Creates one slot per function index, each an invalid Future until AllocateFuture fills it.
ReferenceCountedFutureImpl::ReferenceCountedFutureImpl(size_t function_count)
    : last_results_(function_count) {}

// The order matters. Futures give their references back first, so records held by nothing else go
// without a warning. Handles then merely lose their API pointer, which leaves their records in the
// map for the loop below to report and destroy.
ReferenceCountedFutureImpl::~ReferenceCountedFutureImpl() {
  {
    MutexLock lock(mutex_);
    for (Future& last_result : last_results_) last_result.Release();
  }
  tracked_futures_.RunAll();
  tracked_handles_.RunAll();
  MutexLock lock(mutex_);
  while (!backings_.empty()) {
    // Starts again from begin() each time, since destroying one record can remove others, such as
    // the proxies of a pending future.
    auto first = backings_.begin();
    LogWarning(
        "Future with handle %d still exists though its backing API 0x%X is being deleted. Please "
        "call Future::Release() before deleting the backing API.",
        static_cast<int>(first->first), static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)));
    std::unique_ptr<FutureBacking> backing = std::move(first->second);
    backings_.erase(first);
    DestroyBacking(backing.get());
  }
}

// Caller holds mutex_. The pointer lasts as long as the record, so look it up again after dropping
// a reference or releasing the lock.
ReferenceCountedFutureImpl::FutureBacking* ReferenceCountedFutureImpl::Find(uint64_t id) {
  auto found = backings_.find(id);
  return found == backings_.end() ? nullptr : found->second.get();
}

void ReferenceCountedFutureImpl::AddReference(const FutureHandle& handle) {
  MutexLock lock(mutex_);
  if (FutureBacking* backing = Find(handle.id())) ++backing->reference_count;
}

void ReferenceCountedFutureImpl::DropReference(const FutureHandle& handle) {
  MutexLock lock(mutex_);
  DropReferenceLocked(handle.id());
}

void ReferenceCountedFutureImpl::DropReferenceLocked(uint64_t id) {
  auto found = backings_.find(id);
  if (found == backings_.end()) return;
  if (found->second->reference_count <= 0) {
    LogAssert("backing->reference_count > 0");
    return;
  }
  if (--found->second->reference_count > 0) return;
  // Taken out of the map before it is destroyed, so delete functions that come back with this id
  // find no record and cannot destroy it twice.
  std::unique_ptr<FutureBacking> backing = std::move(found->second);
  backings_.erase(found);
  DestroyBacking(backing.get());
}

// Caller holds mutex_ and has already removed the record from the map. The delete functions
// therefore run with the lock held.
void ReferenceCountedFutureImpl::DestroyBacking(FutureBacking* backing) {
  // Each registered callback holds a reference, so callbacks are still present here when a record
  // is destroyed before its count has run out, as the API destructor and ~ProxyGroup do. They are
  // discarded without being run.
  if (backing->single_callback) {
    backing->single_callback->DeleteUserData();
    backing->single_callback.reset();
    --backing->reference_count;
  }
  while (!backing->callbacks.empty()) {
    backing->callbacks.front()->DeleteUserData();
    backing->callbacks.pop_front();
    --backing->reference_count;
  }
  if (backing->data != nullptr) {
    if (backing->data_delete_fn == nullptr) {
      LogAssert("data_delete_fn != nullptr");
    } else {
      backing->data_delete_fn(backing->data);
    }
  }
  if (backing->context_data != nullptr) {
    if (backing->context_data_delete_fn == nullptr) {
      LogAssert("context_data_delete_fn != nullptr");
    } else {
      backing->context_data_delete_fn(backing->context_data);
    }
  }
  backing->proxy.reset();
}

FutureStatus ReferenceCountedFutureImpl::GetFutureStatus(const FutureHandle& handle) {
  MutexLock lock(mutex_);
  FutureBacking* backing = Find(handle.id());
  return backing == nullptr ? kFutureStatusInvalid : backing->status;
}

int ReferenceCountedFutureImpl::GetErrorCode(const FutureHandle& handle) {
  MutexLock lock(mutex_);
  FutureBacking* backing = Find(handle.id());
  return backing == nullptr ? -1 : backing->error;
}

const char* ReferenceCountedFutureImpl::GetErrorMessage(const FutureHandle& handle) {
  MutexLock lock(mutex_);
  FutureBacking* backing = Find(handle.id());
  // Points into the record's own string, so it is good until the record is destroyed or its
  // message is assigned again.
  return backing == nullptr ? "Invalid Future" : backing->error_message.c_str();
}

void* ReferenceCountedFutureImpl::GetResultData(const FutureHandle& handle) {
  MutexLock lock(mutex_);
  FutureBacking* backing = Find(handle.id());
  // The data pointer exists from allocation on, but is withheld until completion so that callers
  // do not read a result still being filled in.
  return backing != nullptr && backing->status == kFutureStatusComplete ? backing->data : nullptr;
}

FutureHandle ReferenceCountedFutureImpl::AllocateFuture(int function_index, void* data,
                                                        DataDeleteFn data_delete_fn) {
  auto backing = std::make_unique<FutureBacking>(data, data_delete_fn);
  MutexLock lock(mutex_);
  const uint64_t id = next_handle_id_++;
  // Skips 0 when the counter wraps, because id 0 means no future.
  if (next_handle_id_ == 0) next_handle_id_ = 1;
  backings_.emplace(id, std::move(backing));  // An id still in use keeps its record.
  FutureHandle handle(id, this);
  // A negative index, as LastResult passes for proxies, records no last result. With a valid index
  // the future leaves here with two references, the returned handle's and the slot's; without one
  // it has just the handle's. Filling the slot releases the future that was there before.
  if (function_index >= 0 && static_cast<size_t>(function_index) < last_results_.size()) {
    last_results_[function_index] = Future(this, handle);
  }
  return handle;
}

void ReferenceCountedFutureImpl::CompleteFuture(const FutureHandle& handle, int error,
                                                const char* error_message) {
  Complete(handle.id(), error, error_message);
  // Read after the callbacks have run, so a MarkForDeletion made by one of them takes effect in
  // this call. The local copy lets the lock go before the mutex is destroyed with the object;
  // callers must not touch the API afterwards if deletion was requested.
  bool delete_pending;
  {
    MutexLock lock(mutex_);
    delete_pending = delete_pending_;
  }
  if (delete_pending) delete this;
}

void ReferenceCountedFutureImpl::Complete(uint64_t id, int error, const char* error_message) {
  // Locked by hand because RunCallbacksAndUnlock releases it on the normal path; the early return
  // must release it too.
  mutex_.Acquire();
  FutureBacking* backing = Find(id);
  if (backing == nullptr) {
    mutex_.Release();
    return;
  }
  if (backing->status != kFutureStatusPending) {
    LogAssert("GetFutureStatus(handle) == kFutureStatusPending");
  }
  backing->error = error;
  backing->error_message = error_message == nullptr ? "" : error_message;
  if (backing->status == kFutureStatusComplete) {
    LogAssert("backing->status != kFutureStatusComplete");
  }
  // Set before any callback runs, so callbacks see a complete future with its error and data.
  // Proxies are completed next, and their callbacks run ahead of the subject's own.
  backing->status = kFutureStatusComplete;
  if (backing->proxy) backing->proxy->CompleteClients(error, error_message);
  RunCallbacksAndUnlock(id);
}

// Enters with mutex_ held and returns with one level released. For a proxy completed through its
// group, the subject's level remains held throughout.
void ReferenceCountedFutureImpl::RunCallbacksAndUnlock(uint64_t id) {
  FutureBacking* backing = Find(id);
  if (backing == nullptr) {
    LogAssert("backing != nullptr");
    mutex_.Release();
    return;
  }
  if (!backing->single_callback && backing->callbacks.empty()) {
    mutex_.Release();
    return;
  }
  {
    // Holds its own reference, so the record outlives every callback run below.
    Future future(this, FutureHandle(id, nullptr));
    for (;;) {
      // Looked up and tested afresh each round, because a callback may add or remove others while
      // it runs.
      backing = Find(id);
      if (backing == nullptr) break;
      std::unique_ptr<CompletionEntry> entry;
      if (backing->single_callback) {
        // Moved out of the record before the call, so the entry cannot run twice or be removed
        // while it is running.
        entry = std::move(backing->single_callback);
      } else if (!backing->callbacks.empty()) {
        entry = std::move(backing->callbacks.front());
        backing->callbacks.pop_front();
      } else {
        break;
      }
      running_callback_ = true;
      mutex_.Release();
      entry->callback(future, entry->user_data);
      mutex_.Acquire();
      running_callback_ = false;
      entry->DeleteUserData();
      entry.reset();
      // Gives back the reference this entry held while registered.
      DropReferenceLocked(id);
    }
  }
  mutex_.Release();
}

bool ReferenceCountedFutureImpl::AddCompletionEntry(const FutureHandle& handle,
                                                    std::unique_ptr<CompletionEntry> entry,
                                                    bool single, detail::CallbackToken* token) {
  *token = {};
  // Copied now because `entry` is moved away before the token is returned.
  const detail::CallbackToken added = entry->token();
  mutex_.Acquire();
  FutureBacking* backing = Find(handle.id());
  if (backing == nullptr) {
    mutex_.Release();
    // The entry is dropped without deleting its user data, which remains the caller's.
    return false;
  }
  if (single) {
    // The replaced callback's reference passes to the new one.
    if (backing->single_callback) {
      // For example, a future with 2 references has 3 after its first single callback and still 3
      // after that one is replaced.
      backing->single_callback->DeleteUserData();
    } else {
      ++backing->reference_count;
    }
    backing->single_callback = std::move(entry);
  } else {
    backing->callbacks.push_back(std::move(entry));
    ++backing->reference_count;
  }
  if (backing->status == kFutureStatusComplete) {
    // Runs the new callback on this thread before returning. The token stays empty because there
    // is nothing left to remove.
    RunCallbacksAndUnlock(handle.id());
    return true;
  }
  mutex_.Release();
  *token = added;
  return true;
}

detail::CallbackToken ReferenceCountedFutureImpl::AddCompletionCallback(
    const FutureHandle& handle, detail::CompletionCallback callback, void* user_data,
    detail::UserDataDeleteFn user_data_delete_fn, bool single) {
  detail::CallbackToken token;
  AddCompletionEntry(
      handle,
      std::make_unique<CompletionEntry>(CompletionEntry{callback, user_data, user_data_delete_fn}),
      single, &token);
  return token;
}

detail::CallbackToken ReferenceCountedFutureImpl::AddCompletionFunction(
    const FutureHandle& handle, detail::CompletionFunction function, bool single) {
  // The copy's address is the token's user data. It is what tells two function callbacks apart,
  // since both share the same callback and delete function pointers.
  auto* copy = new detail::CompletionFunction(std::move(function));
  detail::CallbackToken token;
  // False means the id had no record and the delete function was not called, so the copy must be
  // freed here.
  if (!AddCompletionEntry(handle,
                          std::make_unique<CompletionEntry>(CompletionEntry{
                              CallCompletionFunction, copy, DeleteCompletionFunction}),
                          single, &token)) {
    delete copy;
  }
  return token;
}

void ReferenceCountedFutureImpl::RemoveCompletionCallback(const FutureHandle& handle,
                                                          const detail::CallbackToken& token) {
  MutexLock lock(mutex_);
  const uint64_t id = handle.id();
  FutureBacking* backing = Find(id);
  if (backing == nullptr) return;
  if (backing->single_callback && backing->single_callback->token() == token) {
    std::unique_ptr<CompletionEntry> entry = std::move(backing->single_callback);
    entry->DeleteUserData();
    DropReferenceLocked(id);
    // The drop may have been the last reference and destroyed the record, so the old pointer
    // cannot be used for the list below.
    backing = Find(id);
    if (backing == nullptr) return;
  }
  for (auto it = backing->callbacks.begin(); it != backing->callbacks.end(); ++it) {
    if ((*it)->token() == token) {
      std::unique_ptr<CompletionEntry> entry = std::move(*it);
      backing->callbacks.erase(it);
      entry->DeleteUserData();
      DropReferenceLocked(id);
      // Stops at the first match, so a callback added twice to the list needs two removals. The
      // record may also be gone after the drop.
      return;
    }
  }
}

void ReferenceCountedFutureImpl::TrackFuture(Future* future) {
  // Release calls UntrackFuture from inside the registry's run; the registry allows an entry to
  // remove itself.
  tracked_futures_.AddObject(future, [](void* object) { static_cast<Future*>(object)->Release(); });
}

void ReferenceCountedFutureImpl::UntrackFuture(Future* future) {
  tracked_futures_.RemoveObject(future);
}

void ReferenceCountedFutureImpl::TrackHandle(FutureHandle* handle) {
  // Clears the pointer without giving the reference back. The handle keeps its id, which
  // ~ProxyGroup still needs to find its clients' records.
  tracked_handles_.AddObject(
      handle, [](void* object) { static_cast<FutureHandle*>(object)->api_ = nullptr; });
}

void ReferenceCountedFutureImpl::UntrackHandle(FutureHandle* handle) {
  tracked_handles_.RemoveObject(handle);
}

Future ReferenceCountedFutureImpl::LastResult(int function_index) {
  MutexLock lock(mutex_);
  if (function_index < 0 || static_cast<size_t>(function_index) >= last_results_.size()) {
    LogAssert("function_index < last_results.size()");
    return Future();
  }
  const Future& last_result = last_results_[function_index];
  // A finished or invalid result is returned as an ordinary copy. A pending one gets a proxy with
  // its own id, so OnCompletion on it does not replace the subject's single callback.
  if (last_result.status() != kFutureStatusPending) return last_result;

  const uint64_t subject_id = last_result.handle().id();
  // Cannot be null: the status was pending, and mutex_ has been held since that was checked.
  FutureBacking* subject = Find(subject_id);
  if (!subject->proxy) {
    subject->proxy = std::make_unique<ProxyGroup>(this, FutureHandle(subject_id, this));
  }
  ProxyGroup* group = subject->proxy.get();
  FutureHandle proxy = AllocateFuture(-1, subject->data, DoNotDelete);
  // Ties the proxy's record to the group: when the record is destroyed, this function tells the
  // group to forget it.
  SetContextData(proxy, new ProxyContext{group, proxy}, [](void* context) {
    auto* record = static_cast<ProxyContext*>(context);
    record->group->RemoveClient(record->proxy.id());
    delete record;
  });
  group->AddClient(proxy);
  return Future(this, proxy);
}

void ReferenceCountedFutureImpl::SetContextData(const FutureHandle& handle, void* context_data,
                                                DataDeleteFn delete_context_data_fn) {
  MutexLock lock(mutex_);
  FutureBacking* backing = Find(handle.id());
  // Without a record nothing is stored and the delete function is not run, so the context data
  // stays with the caller.
  if (backing == nullptr) return;
  if (delete_context_data_fn == nullptr && context_data != nullptr) {
    LogAssert("(delete_context_data_fn != nullptr) || (context_data == nullptr)");
  }
  backing->context_data = context_data;
  backing->context_data_delete_fn = delete_context_data_fn;
}

// Sets a flag and deletes nothing itself; the next CompleteFuture to finish deletes the API on its
// own thread.
void ReferenceCountedFutureImpl::MarkForDeletion() {
  MutexLock lock(mutex_);
  delete_pending_ = true;
}

bool ReferenceCountedFutureImpl::IsReferencedExternally() {
  MutexLock lock(mutex_);
  int references = 0;
  for (const auto& entry : backings_) references += entry.second->reference_count;
  int live_last_results = 0;
  for (const Future& last_result : last_results_) {
    if (last_result.status() != kFutureStatusInvalid) ++live_last_results;
  }
  // Each live last-result slot accounts for one reference, so any surplus belongs to someone else.
  // One future held by its slot alone gives 1 > 1, false; with a caller's Future as well it is 2 >
  // 1, true. Registered callbacks count as references too.
  return references > live_last_results;
}

bool ReferenceCountedFutureImpl::IsSafeToDelete() {
  MutexLock lock(mutex_);
  // The future of a running callback is already marked complete, so the pending check below would
  // miss it.
  if (running_callback_) return false;
  for (const auto& entry : backings_) {
    if (entry.second->status == kFutureStatusPending) return false;
  }
  return true;
}

}  // namespace firebase
