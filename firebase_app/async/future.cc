/*
 * Implements the two holders of a reference on a future, FutureHandle and Future. Attaching takes
 * a reference and registers the holder's address with the API; detaching unregisters first and
 * then gives the reference back. A Future keeps an id-only handle and manages its reference
 * itself, under its mutex. Its queries and callback calls fetch the API pointer through
 * AttachedApi and forward to the API, or give the invalid answer when there is none.
 */
#include "firebase_app/async/future.h"

#include <utility>

namespace firebase {

// The constexpr constructor makes this constant-initialized, so static initializers in other files
// can already use it.
const FutureHandle kInvalidFutureHandle;

FutureHandle::FutureHandle(uint64_t id, detail::FutureApiInterface* api) : id_(id), api_(api) {
  if (api_ != nullptr) Attach();
}

FutureHandle::FutureHandle(const FutureHandle& other) : id_(other.id_), api_(other.api_) {
  if (api_ != nullptr) Attach();
}

// The API tracks handles by address, so it must forget `other` and learn this one. The reference
// count does not change: a future with one reference still has one.
FutureHandle::FutureHandle(FutureHandle&& other) noexcept : id_(other.id_), api_(other.api_) {
  if (api_ == nullptr) return;
  api_->UntrackHandle(&other);
  other.id_ = 0;
  other.api_ = nullptr;
  api_->TrackHandle(this);
}

FutureHandle& FutureHandle::operator=(const FutureHandle& other) {
  // Without this check Detach would drop the handle's own reference, perhaps the last, before it
  // is copied back.
  if (this == &other) return *this;
  Detach();
  id_ = other.id_;
  api_ = other.api_;
  if (api_ != nullptr) Attach();
  return *this;
}

FutureHandle& FutureHandle::operator=(FutureHandle&& other) noexcept {
  if (this == &other) return *this;
  Detach();
  id_ = other.id_;
  api_ = other.api_;
  if (api_ == nullptr) return *this;
  api_->UntrackHandle(&other);
  other.id_ = 0;
  other.api_ = nullptr;
  api_->TrackHandle(this);
  return *this;
}

FutureHandle::~FutureHandle() { Detach(); }

void FutureHandle::Attach() {
  api_->AddReference(*this);
  api_->TrackHandle(this);
}

void FutureHandle::Detach() {
  if (api_ == nullptr) return;
  detail::FutureApiInterface* api = api_;
  api->UntrackHandle(this);
  // Cleared before the reference goes: dropping it may run clean-up code that reaches this handle.
  api_ = nullptr;
  // The temporary has no API, so its destructor does not come back into Detach.
  api->DropReference(FutureHandle(id_, nullptr));
}

// Uses just the id of `handle`; the reference is taken on `api`, so an id-only handle works too.
Future::Future(detail::FutureApiInterface* api, const FutureHandle& handle) {
  if (api == nullptr) return;
  MutexLock lock(mutex_);
  Attach(api, handle.id());
}

Future::Future(const Future& other) : Future() {
  uint64_t id;
  detail::FutureApiInterface* api;
  {
    MutexLock lock(other.mutex_);
    api = other.api_;
    id = other.handle_.id();
  }
  if (api == nullptr) return;
  MutexLock lock(mutex_);
  Attach(api, id);
}

// The lock on `other` is released before this object's is taken, so two Futures assigned to each
// other on different threads cannot deadlock.
Future& Future::operator=(const Future& other) {
  if (this == &other) return *this;
  Release();
  uint64_t id;
  detail::FutureApiInterface* api;
  {
    MutexLock lock(other.mutex_);
    api = other.api_;
    id = other.handle_.id();
  }
  if (api == nullptr) return *this;
  MutexLock lock(mutex_);
  Attach(api, id);
  return *this;
}

// Caller holds mutex_. The stored handle has no API and so takes no reference; the explicit
// AddReference is the one Release gives back.
void Future::Attach(detail::FutureApiInterface* api, uint64_t id) {
  api_ = api;
  handle_ = FutureHandle(id, nullptr);
  api_->AddReference(handle_);
  api_->TrackFuture(this);
}

void Future::Release() {
  MutexLock lock(mutex_);
  if (api_ == nullptr) return;
  api_->UntrackFuture(this);
  api_->DropReference(handle_);
  // The id stays in handle_, but with no API the queries answer as for an invalid future.
  api_ = nullptr;
}

// Returns with mutex_ released. OnCompletion may run its callback at once, and a callback that
// queries this same Future would deadlock on the non-recursive mutex.
detail::FutureApiInterface* Future::AttachedApi() const {
  MutexLock lock(mutex_);
  return api_;
}

FutureStatus Future::status() const {
  detail::FutureApiInterface* api = AttachedApi();
  return api == nullptr ? kFutureStatusInvalid : api->GetFutureStatus(handle_);
}

int Future::error() const {
  detail::FutureApiInterface* api = AttachedApi();
  return api == nullptr ? -1 : api->GetErrorCode(handle_);
}

const char* Future::error_message() const {
  detail::FutureApiInterface* api = AttachedApi();
  return api == nullptr ? "Invalid Future" : api->GetErrorMessage(handle_);
}

const void* Future::result_data() const {
  detail::FutureApiInterface* api = AttachedApi();
  return api == nullptr ? nullptr : api->GetResultData(handle_);
}

Future::CallbackToken Future::OnCompletion(CompletionCallback callback, void* user_data) const {
  detail::FutureApiInterface* api = AttachedApi();
  if (api == nullptr) return {};
  // The null delete function means the API does not free `user_data`; it stays with the caller.
  return api->AddCompletionCallback(handle_, callback, user_data, nullptr, /*single=*/true);
}

Future::CallbackToken Future::OnCompletion(CompletionFunction function) const {
  detail::FutureApiInterface* api = AttachedApi();
  if (api == nullptr) return {};
  return api->AddCompletionFunction(handle_, std::move(function), /*single=*/true);
}

Future::CallbackToken Future::AddOnCompletion(CompletionCallback callback, void* user_data) const {
  detail::FutureApiInterface* api = AttachedApi();
  if (api == nullptr) return {};
  return api->AddCompletionCallback(handle_, callback, user_data, nullptr, /*single=*/false);
}

Future::CallbackToken Future::AddOnCompletion(CompletionFunction function) const {
  detail::FutureApiInterface* api = AttachedApi();
  if (api == nullptr) return {};
  return api->AddCompletionFunction(handle_, std::move(function), /*single=*/false);
}

void Future::RemoveOnCompletion(const CallbackToken& token) const {
  detail::FutureApiInterface* api = AttachedApi();
  if (api != nullptr) api->RemoveCompletionCallback(handle_, token);
}

}  // namespace firebase
