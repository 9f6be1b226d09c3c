// The process's console and debugger, and the C runtime calls that rebind the standard streams
// to a console. A headless console is where its output goes: a terminal or a file.

#include <io.h>
#include <strings.h>
#include <unistd.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "base/mutex.h"
#include "win32/environment.h"
#include "win32/headless_inspection.h"
#include "win32/headless_settings.h"

namespace win32 {
namespace {

constexpr char kConsoleOutputName[] = "CONOUT$";

// A debugger (or any tracer) shows as a non-zero TracerPid.
bool ProcessIsTraced() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("TracerPid:", 0) == 0) return std::stol(line.substr(10)) != 0;
  }
  return false;
}

class ConsoleState {
 public:
  static ConsoleState& Instance() {
    static ConsoleState* const instance = new ConsoleState();
    return *instance;
  }

  tavrolin::Mutex mutex;
  // A setting left unset is decided on first use.
  std::optional<bool> parent_console TAVROLIN_GUARDED_BY(mutex);
  std::optional<bool> debugger_present TAVROLIN_GUARDED_BY(mutex);
  std::optional<std::string> output_path TAVROLIN_GUARDED_BY(mutex);
  Console console TAVROLIN_GUARDED_BY(mutex) = Console::kNone;

  bool ParentConsole() TAVROLIN_REQUIRES(mutex) {
    if (!parent_console) {
      parent_console = EnvironmentFlag("TAVROLIN_PARENT_CONSOLE").value_or(isatty(STDOUT_FILENO));
    }
    return *parent_console;
  }

  bool DebuggerPresent() TAVROLIN_REQUIRES(mutex) {
    if (!debugger_present) {
      debugger_present = EnvironmentFlag("TAVROLIN_DEBUGGER_PRESENT");
      if (!debugger_present) debugger_present = ProcessIsTraced();
    }
    return *debugger_present;
  }

  const std::string& OutputPath() TAVROLIN_REQUIRES(mutex) {
    if (!output_path) output_path = EnvironmentText("TAVROLIN_CONSOLE_OUTPUT").value_or("/dev/tty");
    return *output_path;
  }

 private:
  ConsoleState() = default;
};

}  // namespace

void SetParentConsole(bool present) {
  ConsoleState& state = ConsoleState::Instance();
  tavrolin::MutexLock lock(state.mutex);
  state.parent_console = present;
}

void SetDebuggerPresent(bool present) {
  ConsoleState& state = ConsoleState::Instance();
  tavrolin::MutexLock lock(state.mutex);
  state.debugger_present = present;
}

void SetConsoleOutput(const char* path) {
  ConsoleState& state = ConsoleState::Instance();
  tavrolin::MutexLock lock(state.mutex);
  state.output_path = path == nullptr ? "" : path;
}

Console CurrentConsole() {
  ConsoleState& state = ConsoleState::Instance();
  tavrolin::MutexLock lock(state.mutex);
  return state.console;
}

}  // namespace win32

using win32::Console;
using win32::ConsoleState;

extern "C" {

BOOL WINAPI AttachConsole(DWORD dwProcessId) {
  ConsoleState& state = ConsoleState::Instance();
  tavrolin::MutexLock lock(state.mutex);
  if (state.console != Console::kNone) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // Only the parent is known; it has a console when the process was started from one.
  if (dwProcessId != ATTACH_PARENT_PROCESS || !state.ParentConsole()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  state.console = Console::kAttached;
  return TRUE;
}

BOOL WINAPI AllocConsole(void) {
  ConsoleState& state = ConsoleState::Instance();
  tavrolin::MutexLock lock(state.mutex);
  if (state.console != Console::kNone) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // A console that cannot show its output cannot be made.
  FILE* output = std::fopen(state.OutputPath().c_str(), "a");
  if (output == nullptr) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  std::fclose(output);
  state.console = Console::kAllocated;
  return TRUE;
}

BOOL WINAPI FreeConsole(void) {
  ConsoleState& state = ConsoleState::Instance();
  tavrolin::MutexLock lock(state.mutex);
  if (state.console == Console::kNone) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  state.console = Console::kNone;
  return TRUE;
}

BOOL WINAPI IsDebuggerPresent(void) {
  ConsoleState& state = ConsoleState::Instance();
  tavrolin::MutexLock lock(state.mutex);
  return state.DebuggerPresent();
}

errno_t freopen_s(FILE** file, const char* filename, const char* mode, FILE* stream) {
  if (file == nullptr || filename == nullptr || mode == nullptr || stream == nullptr) return EINVAL;
  *file = nullptr;
  std::string path = filename;
  if (strcasecmp(filename, win32::kConsoleOutputName) == 0) {
    ConsoleState& state = ConsoleState::Instance();
    tavrolin::MutexLock lock(state.mutex);
    if (state.console == Console::kNone) return EBADF;
    path = state.OutputPath();
    // Several streams may share the console: each writes at its end.
    mode = "a";
  }
  *file = std::freopen(path.c_str(), mode, stream);
  return *file == nullptr ? errno : 0;
}

int _fileno(FILE* stream) { return fileno(stream); }

int _dup2(int source, int destination) { return dup2(source, destination) < 0 ? -1 : 0; }

}  // extern "C"
