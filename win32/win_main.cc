// The Linux `main` of a Windows GUI program: hands the process's arguments to the win32 layer as
// its command line and calls the program's wWinMain, so that start-up is the same code on both
// platforms. Linked into the program's executable (library tavrolin_win32_main).

#include <windows.h>

#include "win32/process_arguments.h"

int main(int argc, char** argv) {
  win32::NoteStandardHandles();
  LPWSTR command_line = win32::SetProcessArguments(argc, argv);
  return wWinMain(GetModuleHandleW(nullptr), nullptr, command_line, SW_SHOWDEFAULT);
}
