#include "host/command_line.h"

// <windows.h> comes first: the other Windows headers rely on it.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include "base/utf8.h"

std::vector<std::string> ReadCommandLineArguments() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv == nullptr) return std::vector<std::string>();

  std::vector<std::string> command_line_arguments;
  // The first argument is the program name.
  for (int i = 1; i < argc; ++i) command_line_arguments.push_back(Utf16ToUtf8(argv[i]));
  LocalFree(argv);
  return command_line_arguments;
}

std::string Utf16ToUtf8(const wchar_t* utf16_string) {
  if (utf16_string == nullptr) return std::string();
  return tavrolin::WideToUtf8(utf16_string, tavrolin::WidePolicy::kReject).value_or(std::string());
}
