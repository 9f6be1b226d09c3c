// The process's command line: made from the arguments Linux started the process with, split
// again by the Windows rules.

#include <shellapi.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "base/mutex.h"
#include "base/utf8.h"
#include "win32/headless_settings.h"
#include "win32/process_arguments.h"

namespace win32 {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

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

// The program name ends at the closing quote when it starts with one, else at a blank; quotes
// inside it are not special otherwise.
const wchar_t* ReadProgramName(const wchar_t* p, std::wstring* name) {
  if (*p == L'"') {
    for (++p; *p != 0 && *p != L'"'; ++p) name->push_back(*p);
    if (*p == L'"') ++p;
  } else {
    for (; *p != 0 && !IsBlank(*p); ++p) name->push_back(*p);
  }
  return p;
}

// One argument after the program name: blanks end it outside quotes; 2n backslashes before a
// quote give n backslashes and the quote opens or closes a quoted part; 2n+1 give n backslashes
// and a literal quote; backslashes before anything else are literal. Inside a quoted part, two
// quotes give one literal quote and end the quoted part.
const wchar_t* ReadArgument(const wchar_t* p, std::wstring* argument) {
  bool quoted = false;
  while (*p != 0 && (quoted || !IsBlank(*p))) {
    if (*p == L'\\') {
      size_t backslashes = 0;
      for (; *p == L'\\'; ++p) ++backslashes;
      if (*p == L'"') {
        argument->append(backslashes / 2, L'\\');
        if (backslashes % 2 == 1) argument->push_back(*p++);
      } else {
        argument->append(backslashes, L'\\');
      }
    } else if (*p == L'"') {
      ++p;
      if (quoted && *p == L'"') {
        argument->push_back(*p++);
        quoted = false;
      } else {
        quoted = !quoted;
      }
    } else {
      argument->push_back(*p++);
    }
  }
  return p;
}

std::vector<std::wstring> SplitCommandLine(const wchar_t* p) {
  std::vector<std::wstring> arguments(1);
  p = ReadProgramName(p, &arguments[0]);
  for (;;) {
    while (IsBlank(*p)) ++p;
    if (*p == 0) return arguments;
    arguments.emplace_back();
    p = ReadArgument(p, &arguments.back());
  }
}

// The inverse of ReadArgument: quotes an argument that is empty or holds blanks or quotes.
std::wstring QuoteArgument(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped.
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  // The closing quote follows: backslashes before it are doubled.
  quoted.append(2 * backslashes, L'\\');
  quoted.push_back(L'"');
  return quoted;
}

std::wstring QuoteProgramName(const std::wstring& name) {
  return name.empty() || name.find_first_of(L" \t") != std::wstring::npos ? L"\"" + name + L"\""
                                                                          : name;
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
      command_line = QuoteProgramName(argument);
      program_name_length = command_line.size();
    } else {
      command_line += L' ' + QuoteArgument(argument);
    }
  }
  LPWSTR stored = CommandLineState::Instance().Set(command_line.c_str(), /*process_own=*/true);
  LPWSTR after_program_name = stored + program_name_length;
  while (IsBlank(*after_program_name)) ++after_program_name;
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
