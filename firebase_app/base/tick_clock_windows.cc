/*
 * Takes the uptime from the system's 64-bit millisecond counter, so wraparound is no practical
 * concern.
 */
#include <windows.h>

#include "firebase_app/base/tick_clock.h"

namespace firebase {

uint64_t TickCountMs() { return GetTickCount64(); }

}  // namespace firebase
