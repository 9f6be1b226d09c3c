// Futures: asynchronous results handed out by a future API (ReferenceCountedFutureImpl).
//
// A future is named by a numeric id within its API. FutureHandle and Future both hold one
// reference on the future while they are attached to the API; the API keeps the future's record
// while any reference exists. When the API is destroyed, every FutureHandle and Future still
// attached to it is detached (its API pointer becomes none) and then answers as an invalid future.
//
// Thread-safety: the API may be used from any thread. A single FutureHandle or Future object is not
// itself shared between threads without outside locking; copies of it may be used on any thread.
// The API must not be destroyed while other threads still use its futures.

#ifndef FIREBASE_APP_ASYNC_FUTURE_H_
#define FIREBASE_APP_ASYNC_FUTURE_H_

#include <cstdint>
#include <functional>

#include "firebase_app/base/mutex.h"

namespace firebase {

enum FutureStatus : int32_t {
  kFutureStatusComplete = 0,  // Error code, message and result data are final.
  kFutureStatusPending = 1,   // Allocated, not yet completed.
  kFutureStatusInvalid = 2,   // No such future: the id has no record, or the API is gone.
};

class Future;
class ReferenceCountedFutureImpl;

namespace detail {
class FutureApiInterface;
}  // namespace detail

// Names one future of one API. A handle with an API holds one reference on its future and is
// registered with the API, which detaches it if the API is destroyed first. A handle without an
// API (id only) holds nothing.
class FutureHandle {
 public:
  constexpr FutureHandle() : id_(0), api_(nullptr) {}
  // Takes a reference on future `id` of `api` (if `api` is set).
  FutureHandle(uint64_t id, detail::FutureApiInterface* api);
  FutureHandle(const FutureHandle& other);
  // Transfers the reference; `other` is left with id 0 and no API.
  FutureHandle(FutureHandle&& other) noexcept;
  FutureHandle& operator=(const FutureHandle& other);
  FutureHandle& operator=(FutureHandle&& other) noexcept;
  ~FutureHandle();

  uint64_t id() const { return id_; }  // 0: no future.
  detail::FutureApiInterface* api() const { return api_; }

 private:
  friend class ReferenceCountedFutureImpl;

  // Takes a reference and registers with the API; requires api_ set.
  void Attach();
  // Unregisters and gives the reference back; the API pointer becomes none.
  void Detach();

  uint64_t id_;
  detail::FutureApiInterface* api_;
};

// The handle with id 0 and no API.
extern const FutureHandle kInvalidFutureHandle;

namespace detail {

// Runs when a future completes, on the completing thread (or at once, on the adding thread, when
// the future is already complete). `future` is valid only during the call.
typedef void (*CompletionCallback)(const Future& future, void* user_data);
typedef void (*UserDataDeleteFn)(void* user_data);
typedef std::function<void(const Future& future)> CompletionFunction;

// Names a registered completion callback, for RemoveCompletionCallback. The empty token (all
// none) names nothing.
struct CallbackToken {
  CompletionCallback callback = nullptr;
  void* user_data = nullptr;
  UserDataDeleteFn user_data_delete_fn = nullptr;

  bool empty() const {
    return callback == nullptr && user_data == nullptr && user_data_delete_fn == nullptr;
  }
  bool operator==(const CallbackToken& other) const {
    return callback == other.callback && user_data == other.user_data &&
           user_data_delete_fn == other.user_data_delete_fn;
  }
};

// What FutureHandle and Future need from the API that owns their future. Operations on an id that
// has no record do nothing, or answer as for an invalid future.
class FutureApiInterface {
 public:
  virtual ~FutureApiInterface() = default;
  virtual void AddReference(const FutureHandle& handle) = 0;
  // Gives back one reference; the last one destroys the future's record.
  virtual void DropReference(const FutureHandle& handle) = 0;
  virtual FutureStatus GetFutureStatus(const FutureHandle& handle) = 0;
  virtual int GetErrorCode(const FutureHandle& handle) = 0;
  virtual const char* GetErrorMessage(const FutureHandle& handle) = 0;
  // The result data once complete; none before, and for an invalid future.
  virtual void* GetResultData(const FutureHandle& handle) = 0;
  // Registers a completion callback (each holds a reference on the future). With `single`, it
  // replaces the future's single callback, whose user data is deleted unrun. Returns the empty
  // token when the id has no record (user data left alone) or when the future was already complete
  // (the callback has then run).
  virtual CallbackToken AddCompletionCallback(const FutureHandle& handle,
                                              CompletionCallback callback, void* user_data,
                                              UserDataDeleteFn user_data_delete_fn,
                                              bool single) = 0;
  // Removes the single callback and the first list callback that match `token`, deleting their
  // user data unrun.
  virtual void RemoveCompletionCallback(const FutureHandle& handle, const CallbackToken& token) = 0;
  virtual CallbackToken AddCompletionFunction(const FutureHandle& handle,
                                              CompletionFunction function, bool single) = 0;
  // Registers `future` to be detached if the API is destroyed first.
  virtual void TrackFuture(Future* future) = 0;
  virtual void UntrackFuture(Future* future) = 0;
  // The same for handles.
  virtual void TrackHandle(FutureHandle* handle) = 0;
  virtual void UntrackHandle(FutureHandle* handle) = 0;
};

}  // namespace detail

// The caller's holder of one reference on a future. A default-constructed Future, a released one
// and one that outlived its API are invalid.
class Future {
 public:
  using CallbackToken = detail::CallbackToken;
  using CompletionCallback = detail::CompletionCallback;
  using CompletionFunction = detail::CompletionFunction;

  Future() = default;
  // Takes a reference on `handle`'s future of `api`.
  Future(detail::FutureApiInterface* api, const FutureHandle& handle);
  Future(const Future& other);
  Future& operator=(const Future& other);
  ~Future() { Release(); }

  // Gives the reference back; the Future becomes invalid.
  void Release();

  FutureStatus status() const;
  int error() const;                  // -1 when invalid.
  const char* error_message() const;  // "Invalid Future" when invalid; valid while the future is.
  const void* result_data() const;    // None unless complete.
  // The future's id, without an API.
  const FutureHandle& handle() const { return handle_; }

  // Sets the single completion callback, replacing (and deleting the user data of) an earlier one.
  CallbackToken OnCompletion(CompletionCallback callback, void* user_data) const;
  CallbackToken OnCompletion(CompletionFunction function) const;
  // Adds one more completion callback; callbacks run single one first, then in order added.
  CallbackToken AddOnCompletion(CompletionCallback callback, void* user_data) const;
  CallbackToken AddOnCompletion(CompletionFunction function) const;
  void RemoveOnCompletion(const CallbackToken& token) const;

 private:
  friend class ReferenceCountedFutureImpl;

  // The API and handle to query, read under mutex_; the API is none once detached.
  detail::FutureApiInterface* AttachedApi() const;
  // Stores `api` and `id` and takes a reference; requires the Future detached.
  void Attach(detail::FutureApiInterface* api, uint64_t id);

  // Held only while the Future is attached to or detached from its API.
  mutable Mutex mutex_{Mutex::kModeNonRecursive};
  detail::FutureApiInterface* api_ = nullptr;  // Guarded by mutex_.
  FutureHandle handle_;  // Id only; written only while the Future is (re)attached.
};

}  // namespace firebase

#endif  // FIREBASE_APP_ASYNC_FUTURE_H_
