// What a failed debug check of this library does (a lock not held, a call on the wrong thread):
// by default it writes the check's message and a line end to the standard error stream and
// aborts. Tests install a handler that records the failure instead; checks whose handler returns
// let the caller go on.
//
// Thread-safety: any thread. The handler is per module: a shared library that links this library
// has its own.

#ifndef BASE_CHECK_H_
#define BASE_CHECK_H_

namespace tavrolin {

using CheckFailureHandler = void (*)(const char* message);

// Installs `handler` (none: the default) and returns the one installed before (none: the default).
CheckFailureHandler SetCheckFailureHandler(CheckFailureHandler handler);

// Reports a failed check to the installed handler.
void CheckFailed(const char* message);

}  // namespace tavrolin

#endif  // BASE_CHECK_H_
