#include "engine/messenger.h"

void FlutterDesktopMessenger::Release() {
  if (references_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

void FlutterDesktopMessenger::Detach() {
  {
    std::lock_guard<std::mutex> lock(lock_);
    available_.store(false, std::memory_order_release);
  }
  std::lock_guard<std::mutex> link(router_mutex_);
  router_ = nullptr;
}
