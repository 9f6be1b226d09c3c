#include "host/command_line.h"

// <windows.h> comes first: the other Windows headers rely on it.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <cwchar>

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
  // The length includes the terminator.
  const int target_length = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16_string, -1,
                                                nullptr, 0, nullptr, nullptr) -
                            1;
  if (target_length <= 0) return std::string();
  const int input_length = static_cast<int>(std::wcslen(utf16_string));
  std::string utf8_string(target_length, '\0');
  const int converted_length =
      WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16_string, input_length,
                          &utf8_string[0], target_length, nullptr, nullptr);
  if (converted_length == 0) return std::string();
  return utf8_string;
}
