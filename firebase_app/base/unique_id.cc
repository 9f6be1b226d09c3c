/*
 * Joins a caller's prefix, an address and a counter shared by the whole process into one text.
 */
#include "firebase_app/base/unique_id.h"

#include <atomic>
#include <cstdint>
#include <cstdio>

namespace firebase {

std::string MakeUniqueId(const char* prefix, const void* pointer) {
  static std::atomic<int> counter{0};
  // Relaxed order is enough: the atomic increment alone keeps the values distinct, and no other
  // data is published through it.
  const int value = counter.fetch_add(1, std::memory_order_relaxed);
  char suffix[48];
  std::snprintf(suffix, sizeof(suffix), "0x%016llx_%d",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(pointer)), value);
  return std::string(prefix == nullptr ? "" : prefix) + suffix;
}

}  // namespace firebase
