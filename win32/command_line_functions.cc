// The process's command line: made from the arguments Linux started the process with, split
// again by the Windows rules.

#include <shellapi.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "base/mutex.h"
#include "base/utf8.h"
#include "base/windows_command_line.h"
#include "win32/headless_settings.h"
#include "win32/process_arguments.h"

namespace win32 {
namespace {

// Every command line the process had stays allocated, as pointers from GetCommandLineW and the
// wWinMain argument stay valid for the life of the process.
class CommandLineState {
 public:
  static CommandLineState& Instance() {
    static CommandLineState* const instance = new CommandLineState();
    return *instance;
  }

  // Makes `text` the current command line (none: back to the process's own); returns it.
  LPWSTR Set(const wchar_t* text, bool process_own) {
    tavrolin::MutexLock lock(mutex_);
    if (text == nullptr) {
      current_ = process_own_;
      return current_;
    }
    kept_.emplace_back(text);
    current_ = &kept_.back()[0];
    if (process_own) process_own_ = current_;
    return current_;
  }

  LPWSTR Get() {
    tavrolin::MutexLock lock(mutex_);
    return current_;
  }

 private:
  CommandLineState() = default;

  tavrolin::Mutex mutex_;
  std::list<std::wstring> kept_ TAVROLIN_GUARDED_BY(mutex_);
  wchar_t empty_[1] = {0};
  LPWSTR process_own_ TAVROLIN_GUARDED_BY(mutex_) = empty_;
  LPWSTR current_ TAVROLIN_GUARDED_BY(mutex_) = empty_;
};

std::vector<std::wstring> SplitCommandLine(const wchar_t* p) {
  std::vector<std::wstring> arguments(1);
  const std::wstring_view line(p);
  size_t at = tavrolin::ReadWindowsProgramName(line, &arguments[0]);
  for (;;) {
    while (at < line.size() && tavrolin::IsWindowsCommandLineBlank(line[at])) ++at;
    if (at == line.size()) return arguments;
    arguments.emplace_back();
    tavrolin::ReadWindowsArgument(line, &at, &arguments.back());
  }
}

std::wstring ExecutablePath() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size())));
  return path;
}

}  // namespace

void SetCommandLine(const wchar_t* command_line) {
  CommandLineState::Instance().Set(command_line, /*process_own=*/false);
}

LPWSTR SetProcessArguments(int argc, const char* const* argv) {
  std::wstring command_line;
  size_t program_name_length = 0;
  for (int i = 0; i < argc; ++i) {
    const std::wstring argument =
        *tavrolin::Utf8ToWide(argv[i], tavrolin::Utf8Policy::kEscapeEachByte);
    if (i == 0) {
      command_line = tavrolin::QuoteWindowsProgramName(argument);
      program_name_length = command_line.size();
    } else {
      command_line += L' ' + tavrolin::QuoteWindowsArgument(argument);
    }
  }
  LPWSTR stored = CommandLineState::Instance().Set(command_line.c_str(), /*process_own=*/true);
  LPWSTR after_program_name = stored + program_name_length;
  while (tavrolin::IsWindowsCommandLineBlank(*after_program_name)) ++after_program_name;
  return after_program_name;
}

}  // namespace win32

extern "C" {

LPWSTR WINAPI GetCommandLineW(void) { return win32::CommandLineState::Instance().Get(); }

LPWSTR* WINAPI CommandLineToArgvW(LPCWSTR lpCmdLine, int* pNumArgs) {
  if (lpCmdLine == nullptr || pNumArgs == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::vector<std::wstring> arguments =
      *lpCmdLine == 0 ? std::vector<std::wstring>{win32::ExecutablePath()}
                      : win32::SplitCommandLine(lpCmdLine);
  // One block, freed by one LocalFree: the pointers (ended by a null one), then the strings.
  size_t size = (arguments.size() + 1) * sizeof(LPWSTR);
  for (const std::wstring& argument : arguments) size += (argument.size() + 1) * sizeof(wchar_t);
  auto* block = static_cast<LPWSTR*>(std::malloc(size));
  if (block == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto* text = reinterpret_cast<wchar_t*>(block + arguments.size() + 1);
  for (size_t i = 0; i < arguments.size(); ++i) {
    block[i] = text;
    std::memcpy(text, arguments[i].c_str(), (arguments[i].size() + 1) * sizeof(wchar_t));
    text += arguments[i].size() + 1;
  }
  block[arguments.size()] = nullptr;
  *pNumArgs = static_cast<int>(arguments.size());
  return block;
}

HLOCAL WINAPI LocalFree(HLOCAL hMem) {
  std::free(hMem);
  return nullptr;
}

}  // extern "C"
