/*
 * Reads the 64-bit millisecond count since system start, which does not wrap after 49.7 days.
 */
#include <windows.h>

#include "firebase_app/tick_clock.h"

namespace firebase {

uint64_t TickCountMs() { return GetTickCount64(); }

}  // namespace firebase
