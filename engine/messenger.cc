/*
 * Drops references and cuts the link to the router, releasing lock_ before router_mutex_ is taken.
 */
#include "engine/messenger.h"

void FlutterDesktopMessenger::Release() {
  if (references_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

void FlutterDesktopMessenger::Detach() {
  {
    tavrolin::MutexLock lock(lock_);
    available_.store(false, std::memory_order_release);
  }
  tavrolin::MutexLock link(router_mutex_);
  router_ = nullptr;
}
