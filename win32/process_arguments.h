#ifndef WIN32_PROCESS_ARGUMENTS_H_
#define WIN32_PROCESS_ARGUMENTS_H_

#include <windows.h>

// The hand-over from the Linux `main` (win32/win_main.cc) to the Windows command line.

namespace win32 {

// Makes the process's command line from the arguments Linux passed to `main`, quoted so that
// CommandLineToArgvW gives them back. Each argument is read as UTF-8; a byte that is not part of
// valid UTF-8 becomes the lone surrogate U+DC80 + (byte - 0x80), so that converting it back to
// UTF-8 fails as an invalid UTF-16 argument does on Windows. Returns the command line after the
// program name, as wWinMain receives it; valid for the life of the process. Call once, before
// any other thread starts.
WINUSERAPI LPWSTR SetProcessArguments(int argc, const char* const* argv);

// Notes which of the standard descriptors 0, 1 and 2 are open (GetStdHandle gives a handle for
// those only) and opens /dev/null on each closed one, so that no file the program opens later
// takes its place and receives what is written to that stream. Call first thing in `main`;
// without the call, the first GetStdHandle notes them.
WINUSERAPI void NoteStandardHandles();

}  // namespace win32

#endif  // WIN32_PROCESS_ARGUMENTS_H_
