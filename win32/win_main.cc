// The Linux `main` of a Windows GUI program: hands the process's arguments to the win32 layer as
// its command line and calls the program's wWinMain, so that start-up is the same code on both
// platforms. Linked into the program's executable (library tavrolin_win32_main).

#include <signal.h>
#include <windows.h>

#include "win32/process_arguments.h"

int main(int argc, char** argv) {
  win32::NoteStandardHandles();
  // A write past the file-size limit (RLIMIT_FSIZE) raises SIGXFSZ, which ends the process by
  // default; ignored, the write fails with EFBIG instead, as such a write fails on Windows, and
  // the code that wrote handles it: no log write ends the program, and the heartbeat storage
  // reports its failed write.
  signal(SIGXFSZ, SIG_IGN);
  LPWSTR command_line = win32::SetProcessArguments(argc, argv);
  return wWinMain(GetModuleHandleW(nullptr), nullptr, command_line, SW_SHOWDEFAULT);
}
