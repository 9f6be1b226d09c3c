#ifndef HOST_DEBUG_CONSOLE_H_
#define HOST_DEBUG_CONSOLE_H_

// Gives a GUI process started without a console one of its own, for debugging output: creates a
// console, routes the standard output and error streams to it and makes the engine pick them up.
// A console that cannot be created leaves the process without one, silently. Main thread, at
// start-up, before other threads write to the standard streams.
void AttachDebugConsole();

#endif  // HOST_DEBUG_CONSOLE_H_
