#ifndef FIREBASE_APP_BASE_TICK_CLOCK_H_
#define FIREBASE_APP_BASE_TICK_CLOCK_H_

#include <cstdint>

namespace firebase {

// Milliseconds since the system started, read from a monotonic clock: never goes back, unaffected
// by changes of the wall-clock time. Any thread may call it.
uint64_t TickCountMs();

}  // namespace firebase

#endif  // FIREBASE_APP_BASE_TICK_CLOCK_H_
