/*
 * Debug-only check of a mutex's recorded owner.
 */
#include "base/mutex.h"

#include "base/check.h"

namespace tavrolin {

void Mutex::AssertHeld() const {
#ifndef NDEBUG
  // Relaxed order suffices: a thread always sees its own latest store to owner_.
  if (owner_.load(std::memory_order_relaxed) != std::this_thread::get_id()) {
    CheckFailed("Mutex::AssertHeld: the calling thread does not hold the lock");
  }
#endif
}

}  // namespace tavrolin
