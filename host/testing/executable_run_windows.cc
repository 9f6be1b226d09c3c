#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "base/utf8.h"
#include "base/windows_command_line.h"
#include "host/testing/executable_run.h"

namespace host_testing {
namespace {

// UTF-8 to UTF-16. A UTF-8 encoded surrogate code point (ED A0 80 to ED BF BF) becomes that lone
// code unit, so that a test can hand a program an argument that is not valid UTF-16; other
// malformed input becomes U+FFFD.
std::wstring Widen(const std::string& utf8) {
  return *tavrolin::Utf8ToWide(utf8, tavrolin::Utf8Policy::kKeepSurrogates);
}

// The process's environment block with `overrides` applied (names compared without case, as
// Windows does).
std::wstring EnvironmentBlock(const std::map<std::string, std::string>& overrides) {
  auto lower = [](std::wstring name) {
    CharLowerBuffW(name.data(), static_cast<DWORD>(name.size()));
    return name;
  };
  std::map<std::wstring, std::wstring> entries;  // lower-case name to "name=value" as written
  std::unique_ptr<wchar_t, decltype(&FreeEnvironmentStringsW)> block(GetEnvironmentStringsW(),
                                                                     &FreeEnvironmentStringsW);
  for (const wchar_t* entry = block.get(); entry != nullptr && *entry != L'\0';
       entry += wcslen(entry) + 1) {
    const std::wstring text = entry;
    // Names of the hidden per-drive entries ("=C:=C:\...") start with '='.
    const size_t equals = text.find(L'=', 1);
    if (equals == std::wstring::npos) continue;
    entries[lower(text.substr(0, equals))] = text;
  }
  for (const auto& entry : overrides) {
    const std::wstring name = Widen(entry.first);
    entries[lower(name)] = name + L"=" + Widen(entry.second);
  }
  std::wstring result;
  for (const auto& entry : entries) {
    result += entry.second;
    result += L'\0';
  }
  return result + L'\0';
}

// `text` with every "\r\n" (a line end of the standard streams' text mode) made "\n".
std::string UnixLineEnds(const std::string& text) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' || i + 1 == text.size() || text[i + 1] != '\n') result += text[i];
  }
  return result;
}

// Moves what `pipe` holds now into *sink, without waiting for more.
void ReadAvailable(HANDLE pipe, std::string* sink) {
  DWORD available = 0;
  while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
    std::string buffer(available, '\0');
    DWORD got = 0;
    if (!::ReadFile(pipe, &buffer[0], available, &got, nullptr) || got == 0) return;
    sink->append(buffer.data(), got);
  }
}

struct Pipe {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  ~Pipe() {
    if (read != nullptr) CloseHandle(read);
    if (write != nullptr) CloseHandle(write);
  }
  // A pipe whose write end the child inherits.
  bool Open() {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreatePipe(&read, &write, &inherit, 0) &&
           SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  }
  void CloseWrite() {
    CloseHandle(write);
    write = nullptr;
  }
};

}  // namespace

RunResult RunExecutable(const std::string& executable, const std::vector<std::string>& arguments,
                        std::map<std::string, std::string> environment,
                        const std::string& working_directory) {
  RunResult run;
  Pipe out;
  Pipe err;
  if (!out.Open() || !err.Open()) return run;

  std::wstring command_line = tavrolin::QuoteWindowsProgramName(Widen(executable));
  for (const std::string& argument : arguments) {
    command_line += L" " + tavrolin::QuoteWindowsArgument(Widen(argument));
  }
  std::wstring environment_block = EnvironmentBlock(environment);
  const std::wstring directory = Widen(working_directory);

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullptr;
  startup.hStdOutput = out.write;
  startup.hStdError = err.write;
  PROCESS_INFORMATION process{};
  // Detached: the program has no console of its own and does not share the test's.
  if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE,
                      CREATE_UNICODE_ENVIRONMENT | DETACHED_PROCESS, environment_block.data(),
                      directory.empty() ? nullptr : directory.c_str(), &startup, &process)) {
    return run;
  }
  CloseHandle(process.hThread);
  out.CloseWrite();
  err.CloseWrite();

  // Both pipes are read while the program runs, so that a program filling one never blocks, and
  // once more after it ended. The end of the pipes is not waited for: a process the program
  // started (Wine's desktop process, for one) may hold them open for longer.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  DWORD wait = WAIT_TIMEOUT;
  do {
    wait = WaitForSingleObject(process.hProcess, 10);
    ReadAvailable(out.read, &run.out);
    ReadAvailable(err.read, &run.err);
  } while (wait == WAIT_TIMEOUT && std::chrono::steady_clock::now() < deadline);
  DWORD exit_code = 0;
  if (wait == WAIT_OBJECT_0 && GetExitCodeProcess(process.hProcess, &exit_code)) {
    run.exit_code = static_cast<int>(exit_code);
  } else {
    TerminateProcess(process.hProcess, 1);  // a hang fails the test instead of blocking it
  }
  CloseHandle(process.hProcess);
  run.out = UnixLineEnds(run.out);
  run.err = UnixLineEnds(run.err);
  return run;
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(std::filesystem::u8path(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace host_testing
