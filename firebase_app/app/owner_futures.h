// Per-owner future sets: one ReferenceCountedFutureImpl per owner object (compared by address),
// for feature modules that keep their futures apart per app or per object.
//
// Thread-safety: both functions may be called from any thread; one process-wide recursive lock
// guards the map. The map lives until the process ends.

#ifndef FIREBASE_APP_APP_OWNER_FUTURES_H_
#define FIREBASE_APP_APP_OWNER_FUTURES_H_

#include <cstddef>

#include "firebase_app/async/reference_counted_future_impl.h"

namespace firebase {

// The owner's future API, created with `function_count` function indexes on first use. The API
// stays owned by the map until ReleaseOwnerFutures(owner).
ReferenceCountedFutureImpl* AcquireOwnerFutures(const void* owner, size_t function_count);
// Destroys the owner's future API, if any (its futures become invalid).
void ReleaseOwnerFutures(const void* owner);

}  // namespace firebase

#endif  // FIREBASE_APP_APP_OWNER_FUTURES_H_
