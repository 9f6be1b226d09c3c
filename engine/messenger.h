#ifndef ENGINE_MESSENGER_H_
#define ENGINE_MESSENGER_H_

#include <flutter_messenger.h>

#include <atomic>

#include "base/mutex.h"

namespace engine {
class MessageRouter;
}  // namespace engine

// The object behind FlutterDesktopMessengerRef. Reference-counted, so that replies kept by the
// native side stay safe to call after the engine is gone: they find it unavailable. Thread-safe.
struct FlutterDesktopMessenger {
 public:
  // Starts with one reference, the engine's, routing through `router`.
  explicit FlutterDesktopMessenger(engine::MessageRouter* router) : router_(router) {}

  FlutterDesktopMessenger(const FlutterDesktopMessenger&) = delete;
  FlutterDesktopMessenger& operator=(const FlutterDesktopMessenger&) = delete;

  void AddRef() { references_.fetch_add(1, std::memory_order_relaxed); }
  // Frees the object with the last reference.
  void Release();

  void Lock() TAVROLIN_ACQUIRE(lock_) { lock_.Lock(); }
  void Unlock() TAVROLIN_RELEASE(lock_) { lock_.Unlock(); }
  bool IsAvailable() const { return available_.load(std::memory_order_acquire); }

  // Called once by the engine as it shuts down: turns unavailable under the lock, then cuts the
  // link to the router, waiting for calls that are using it. No caller reaches the router after
  // this returns.
  void Detach() TAVROLIN_EXCLUDES(lock_, router_mutex_);

  // Runs `use(router)` while the engine is attached, holding the link; returns false (running
  // nothing) after Detach. `use` must not call back into user code.
  template <typename Use>
  bool WithRouter(Use use) TAVROLIN_EXCLUDES(router_mutex_) {
    tavrolin::MutexLock link(router_mutex_);
    if (router_ == nullptr) return false;
    use(*router_);
    return true;
  }

 private:
  ~FlutterDesktopMessenger() = default;

  std::atomic<int> references_{1};
  tavrolin::Mutex lock_;               // The lock of FlutterDesktopMessengerLock.
  std::atomic<bool> available_{true};  // Turns false under lock_.
  tavrolin::Mutex router_mutex_;
  engine::MessageRouter* router_ TAVROLIN_GUARDED_BY(router_mutex_);
};

#endif  // ENGINE_MESSENGER_H_
