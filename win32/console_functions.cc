// The process's console and debugger, and the C runtime calls that rebind the standard streams
// to a console. A headless console is where its output goes: a terminal or a file.

#include <fcntl.h>
#include <io.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "base/environment.h"
#include "base/mutex.h"
#include "win32/environment.h"
#include "win32/headless_inspection.h"
#include "win32/headless_settings.h"
#include "win32/process_arguments.h"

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
    if (!output_path)
      output_path = tavrolin::EnvironmentValue("TAVROLIN_CONSOLE_OUTPUT").value_or("/dev/tty");
    return *output_path;
  }

 private:
  ConsoleState() = default;
};

// The standard descriptors that were open at the start; each open one has a handle of its own,
// the address of its entry in `handles`.
class StandardHandles {
 public:
  static constexpr int kCount = 3;

  static StandardHandles& Instance() {
    static StandardHandles* const instance = new StandardHandles();
    return *instance;
  }

  // The handle of descriptor `fd` (0 to 2), none when it was closed.
  HANDLE Handle(int fd) { return open_[fd] ? &handles_[fd] : nullptr; }

  // The descriptor of a handle Handle() gave; -1 for any other.
  int Descriptor(HANDLE handle) const {
    for (int fd = 0; fd < kCount; ++fd) {
      if (handle == &handles_[fd] && open_[fd]) return fd;
    }
    return -1;
  }

 private:
  StandardHandles() {
    for (int fd = 0; fd < kCount; ++fd) {
      open_[fd] = fcntl(fd, F_GETFD) != -1;
      if (open_[fd]) continue;
      const int null_device = open("/dev/null", O_RDWR);
      if (null_device >= 0 && null_device != fd) {
        dup2(null_device, fd);
        close(null_device);
      }
    }
  }

  bool open_[kCount] = {};
  char handles_[kCount] = {};
};

}  // namespace

void NoteStandardHandles() { StandardHandles::Instance(); }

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

HANDLE WINAPI GetStdHandle(DWORD nStdHandle) {
  int fd = -1;
  if (nStdHandle == STD_INPUT_HANDLE) fd = STDIN_FILENO;
  if (nStdHandle == STD_OUTPUT_HANDLE) fd = STDOUT_FILENO;
  if (nStdHandle == STD_ERROR_HANDLE) fd = STDERR_FILENO;
  if (fd < 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return INVALID_HANDLE_VALUE;
  }
  return win32::StandardHandles::Instance().Handle(fd);
}

DWORD WINAPI GetFileType(HANDLE hFile) {
  const int fd = win32::StandardHandles::Instance().Descriptor(hFile);
  struct stat status;
  if (fd < 0 || fstat(fd, &status) != 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FILE_TYPE_UNKNOWN;
  }
  SetLastError(ERROR_SUCCESS);
  if (S_ISREG(status.st_mode)) return FILE_TYPE_DISK;
  if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) return FILE_TYPE_PIPE;
  if (S_ISCHR(status.st_mode)) return FILE_TYPE_CHAR;
  return FILE_TYPE_UNKNOWN;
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
