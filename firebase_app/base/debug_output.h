// The operating system's debugger output, written by the default log sink.

#ifndef FIREBASE_APP_BASE_DEBUG_OUTPUT_H_
#define FIREBASE_APP_BASE_DEBUG_OUTPUT_H_

namespace firebase {

// Passes `text` (NUL-terminated, no line end added) to the debugger output: OutputDebugStringA on
// Windows. Linux has no system equivalent; there the text goes to the sink of
// debug_output_posix.h, which does nothing unless a test installs one. Any thread may call.
void WriteDebuggerOutput(const char* text);

}  // namespace firebase

#endif  // FIREBASE_APP_BASE_DEBUG_OUTPUT_H_
