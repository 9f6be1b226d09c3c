#include <windows.h>

#include "firebase_app/base/debug_output.h"

namespace firebase {

void WriteDebuggerOutput(const char* text) { OutputDebugStringA(text); }

}  // namespace firebase
