/*
 * Hands the text to the debugger through the narrow-character system call.
 */
#include <windows.h>

#include "firebase_app/debug_output.h"

namespace firebase {

void WriteDebuggerOutput(const char* text) { OutputDebugStringA(text); }

}  // namespace firebase
