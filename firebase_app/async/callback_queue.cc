#include "firebase_app/async/callback_queue.h"

#include <atomic>
#include <list>
#include <memory>
#include <thread>

#include "base/thread_annotations.h"
#include "firebase_app/base/log.h"
#include "firebase_app/base/mutex.h"
#include "firebase_app/base/no_destructor.h"
#include "firebase_app/base/semaphore.h"

namespace firebase {
namespace callback {

CallbackEntry::CallbackEntry(Callback* callback, Mutex* execution_lock)
    : execution_lock_(execution_lock), callback_(callback), executing_(false) {}

CallbackEntry::~CallbackEntry() { DisableCallback(); }

void CallbackEntry::Execute() {
  Callback* callback;
  {
    MutexLock lock(*execution_lock_);
    if (callback_ == nullptr) return;
    executing_ = true;
    callback = callback_;
  }
  callback->Run();
  {
    MutexLock lock(*execution_lock_);
    executing_ = false;
    callback_ = nullptr;
  }
  delete callback;
}

bool CallbackEntry::DisableCallback() {
  Callback* callback;
  {
    MutexLock lock(*execution_lock_);
    if (executing_ || callback_ == nullptr) return false;
    callback = callback_;
    callback_ = nullptr;
  }
  delete callback;
  return true;
}

namespace {

// The queue itself. Exists while the module reference count is above 0.
class CallbackDispatcher {
 public:
  CallbackDispatcher() = default;
  CallbackDispatcher(const CallbackDispatcher&) = delete;
  CallbackDispatcher& operator=(const CallbackDispatcher&) = delete;

  // Deletes the callbacks still queued unrun (except one that is running).
  ~CallbackDispatcher() {
    MutexLock lock(queue_lock_);
    if (!queue_.empty()) {
      LogWarning("Callback dispatcher shut down with %d pending callbacks",
                 static_cast<int>(queue_.size()));
    }
    DropAll();
  }

  CallbackEntry* Add(Callback* callback) {
    auto entry = std::make_shared<CallbackEntry>(callback, &execution_lock_);
    MutexLock lock(queue_lock_);
    queue_.push_back(entry);
    return entry.get();
  }

  // Drops every queued entry from the front; returns how many there were.
  int DropAll() {
    MutexLock lock(queue_lock_);
    int dropped = 0;
    for (; !queue_.empty(); ++dropped) queue_.pop_front();
    return dropped;
  }

  void Disable(CallbackEntry* entry) {
    MutexLock lock(queue_lock_);
    entry->DisableCallback();
  }

  // Runs queued entries until the queue is empty, with the queue lock released around each run;
  // returns how many were taken.
  int DispatchAll() {
    int dispatched = 0;
    queue_lock_.Acquire();
    while (!queue_.empty()) {
      std::shared_ptr<CallbackEntry> entry = std::move(queue_.front());
      queue_.pop_front();
      queue_lock_.Release();
      entry->Execute();
      queue_lock_.Acquire();
      entry.reset();
      ++dispatched;
    }
    queue_lock_.Release();
    return dispatched;
  }

 private:
  Mutex queue_lock_{Mutex::kModeRecursive};
  Mutex execution_lock_{Mutex::kModeRecursive};
  std::list<std::shared_ptr<CallbackEntry>> queue_ TAVROLIN_GUARDED_BY(queue_lock_);
};

// Created on first use and never destroyed, so it outlives every static object that may use it.
Mutex& ModuleLock() {
  static NoDestructor<Mutex> lock(Mutex::kModeRecursive);
  return *lock;
}

CallbackDispatcher* g_dispatcher TAVROLIN_GUARDED_BY(ModuleLock()) = nullptr;
// Written under ModuleLock(); atomic because IsInitialized() reads it without the lock.
std::atomic<int> g_reference_count{0};
// The thread that last called PollCallbacks(); never cleared once set.
std::atomic<bool> g_callback_thread_set{false};
std::atomic<std::thread::id> g_callback_thread{};

bool OnCallbackThread() {
  return g_callback_thread_set.load() && g_callback_thread.load() == std::this_thread::get_id();
}

void RunAndDelete(Callback* callback) {
  std::unique_ptr<Callback> owned(callback);
  owned->Run();
}

// Gives back `count` module references; the last one destroys the queue, outside the module lock.
void RemoveReferences(int count) {
  std::unique_ptr<CallbackDispatcher> detached;
  {
    MutexLock lock(ModuleLock());
    int remaining = g_reference_count.load();
    if (remaining == 0) {
      LogWarning("Callback module already shut down");
      return;
    }
    remaining -= count;
    if (remaining < 0) {
      LogDebug("WARNING: Callback module ref count = %d", remaining);
      remaining = 0;
    }
    g_reference_count.store(remaining);
    if (remaining == 0) {
      detached.reset(g_dispatcher);
      g_dispatcher = nullptr;
    }
  }
}

}  // namespace

void Initialize() {
  MutexLock lock(ModuleLock());
  if (g_reference_count.load() == 0) g_dispatcher = new CallbackDispatcher();
  g_reference_count.fetch_add(1);
}

void Terminate(bool flush_all) {
  int count = 1;
  {
    MutexLock lock(ModuleLock());
    if (flush_all && g_dispatcher != nullptr) count += g_dispatcher->DropAll();
  }
  RemoveReferences(count);
}

bool IsInitialized() { return g_reference_count.load(std::memory_order_relaxed) > 0; }

CallbackEntry* AddCallback(Callback* callback) {
  if (OnCallbackThread()) {
    RunAndDelete(callback);
    return nullptr;
  }
  MutexLock lock(ModuleLock());
  Initialize();  // The entry's reference, given back when it is dispatched or dropped.
  return g_dispatcher->Add(callback);
}

void AddBlockingCallback(Callback* callback) {
  if (OnCallbackThread()) {
    RunAndDelete(callback);
    return;
  }
  auto done = std::make_shared<Semaphore>(0);
  AddCallback(new BlockingCallback(callback, done));
  done->Wait();
}

void RemoveCallback(CallbackEntry* entry) {
  if (entry == nullptr) return;  // the callback ran at once in AddCallback
  {
    MutexLock lock(ModuleLock());
    if (g_reference_count.load() <= 0) return;
    Initialize();
    g_dispatcher->Disable(entry);
  }
  RemoveReferences(1);
}

void PollCallbacks() {
  CallbackDispatcher* dispatcher;
  {
    MutexLock lock(ModuleLock());
    if (g_reference_count.load() < 1) return;
    Initialize();  // Keeps the queue alive while this poll runs.
    dispatcher = g_dispatcher;
  }
  g_callback_thread.store(std::this_thread::get_id());
  g_callback_thread_set.store(true);
  int dispatched = dispatcher->DispatchAll();
  RemoveReferences(dispatched + 1);
}

}  // namespace callback
}  // namespace firebase
