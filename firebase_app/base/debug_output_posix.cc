/*
 * Discards the text, so output that no sink takes ends here.
 */
#include "firebase_app/base/debug_output.h"

namespace firebase {

void WriteSystemDebuggerOutput(const char*) {}

}  // namespace firebase
