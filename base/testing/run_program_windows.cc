/*
 * Builds one quoted command line, starts the child from it and turns the child's end into an exit
 * code or -1.
 */
#include <windows.h>

#include <string>
#include <vector>

#include "base/testing/run_program.h"
#include "base/utf8.h"
#include "base/windows_command_line.h"

namespace tavrolin {

int RunProgramForTesting(const std::string& program, const std::vector<std::string>& arguments) {
  std::wstring wide_command_line =
      QuoteWindowsProgramName(*Utf8ToWide(program, Utf8Policy::kReplace));
  for (const std::string& argument : arguments) {
    wide_command_line += L' ' + QuoteWindowsArgument(*Utf8ToWide(argument, Utf8Policy::kReplace));
  }
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  // With no application name given, the program is the command line's first word. CreateProcessW
  // may write to that buffer, hence the non-const data().
  if (!CreateProcessW(nullptr, wide_command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    return -1;
  }
  CloseHandle(process.hThread);
  DWORD exit_code = 0;
  // The exit code is read only once the wait has seen the process end; after 60000 ms the child is
  // terminated instead.
  const bool ended = WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0 &&
                     GetExitCodeProcess(process.hProcess, &exit_code);
  if (!ended) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hProcess);
  return ended ? static_cast<int>(exit_code) : -1;
}

}  // namespace tavrolin
