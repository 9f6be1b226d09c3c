// Lets tests observe what the default log sink sends to the debugger output (on Windows in place
// of OutputDebugStringA).

#ifndef FIREBASE_APP_BASE_DEBUG_OUTPUT_POSIX_H_
#define FIREBASE_APP_BASE_DEBUG_OUTPUT_POSIX_H_

namespace firebase {

using DebuggerOutputSink = void (*)(const char* text);

// Routes WriteDebuggerOutput to `sink`; null restores the default (OutputDebugStringA on Windows;
// elsewhere the text is discarded).
// Any thread may call; the switch is atomic.
void SetDebuggerOutputSinkForTesting(DebuggerOutputSink sink);

}  // namespace firebase

#endif  // FIREBASE_APP_BASE_DEBUG_OUTPUT_POSIX_H_
