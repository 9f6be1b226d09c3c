#ifndef FIREBASE_APP_ASYNC_CALLBACK_QUEUE_H_
#define FIREBASE_APP_ASYNC_CALLBACK_QUEUE_H_

#include "firebase_app/async/callback.h"

namespace firebase {

class Mutex;

namespace callback {

// The process-wide callback queue: any thread queues callbacks; the thread that calls
// PollCallbacks() (the callback thread) runs them one at a time, in the order added, with no lock
// held. The queue exists while the module reference count is above 0; when the count drops to 0
// every callback still queued is deleted unrun.
//
// Locks, outermost first: the module lock, the queue lock, the execution lock.

// One queued callback. The queue and a dispatch in progress share ownership of it; when the last
// share goes, a callback that has not run is deleted unrun.
class CallbackEntry {
 public:
  // Takes ownership of `callback`. `execution_lock` is the queue's execution lock, which outlives
  // the entry.
  CallbackEntry(Callback* callback, Mutex* execution_lock);
  ~CallbackEntry();
  CallbackEntry(const CallbackEntry&) = delete;
  CallbackEntry& operator=(const CallbackEntry&) = delete;

  // Runs the callback, if still set, with no lock held, then deletes it.
  void Execute();
  // Deletes the callback unrun unless it is running or gone; returns whether it deleted it.
  bool DisableCallback();

 private:
  Mutex* const execution_lock_;
  Callback* callback_;  // Owned; guarded by *execution_lock_. None once run or disabled.
  bool executing_;      // Guarded by *execution_lock_.
};

// Takes one module reference; the first creates the queue.
void Initialize();
// Gives back one module reference. With `flush_all`, also deletes every queued callback unrun and
// gives back their references.
void Terminate(bool flush_all);
// Whether the module reference count is above 0.
bool IsInitialized();
// Takes ownership of `callback`. On the callback thread the callback runs at once and none is
// returned; otherwise it is queued (taking a module reference) and its entry returned. The entry
// may be passed to RemoveCallback only while it is still queued.
CallbackEntry* AddCallback(Callback* callback);
// Like AddCallback, but returns only after the callback has run or been discarded.
void AddBlockingCallback(Callback* callback);
// Deletes a queued callback unrun. The entry stays queued until the next poll, which gives back
// its module reference. None (what AddCallback returns for a callback it ran) does nothing.
void RemoveCallback(CallbackEntry* entry);
// Makes the calling thread the callback thread and runs every queued callback, including those
// added while it runs. Does nothing while the module is not initialized.
void PollCallbacks();

}  // namespace callback
}  // namespace firebase

#endif  // FIREBASE_APP_ASYNC_CALLBACK_QUEUE_H_
