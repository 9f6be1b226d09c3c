// The operating system's debugger output, written by the default log sink, and a sink that lets
// tests see that text instead.
//
// Any thread may call every function here; switching the sink is atomic.
#ifndef FIREBASE_APP_BASE_DEBUG_OUTPUT_H_
#define FIREBASE_APP_BASE_DEBUG_OUTPUT_H_

namespace firebase {

using DebuggerOutputSink = void (*)(const char* text);

// Passes `text` (NUL-terminated, no line end added) to the installed sink, else to the system's
// debugger output (`WriteSystemDebuggerOutput`).
void WriteDebuggerOutput(const char* text);

// Routes WriteDebuggerOutput to `sink`; null restores the system's debugger output.
void SetDebuggerOutputSinkForTesting(DebuggerOutputSink sink);

// The system's debugger output, one file per platform: OutputDebugStringA on Windows
// (debug_output_windows.cc); Linux has no equivalent, so the text is dropped there
// (debug_output_posix.cc).
void WriteSystemDebuggerOutput(const char* text);

}  // namespace firebase

#endif  // FIREBASE_APP_BASE_DEBUG_OUTPUT_H_
