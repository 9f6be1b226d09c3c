/*
 * Reads the process's arguments as UTF-8 and produces a copy of a command line with its API keys
 * masked. The masking walks the raw text instead of a parsed list, so spacing and quoting survive
 * around whatever is replaced.
 */
#include "host/command_line.h"

// <windows.h> comes first: the other Windows headers rely on it.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <cstddef>
#include <string_view>

#include "base/utf8.h"
#include "base/windows_command_line.h"
#include "codec_text/masked_api_key.h"

std::vector<std::string> ReadCommandLineArguments() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv == nullptr) return std::vector<std::string>();

  std::vector<std::string> command_line_arguments;
  // The first argument is the program name.
  for (int i = 1; i < argc; ++i) command_line_arguments.push_back(Utf16ToUtf8(argv[i]));
  // The array and its strings are one block, so it is freed only after every argument has been
  // copied.
  LocalFree(argv);
  return command_line_arguments;
}

std::string Utf16ToUtf8(const wchar_t* utf16_string) {
  if (utf16_string == nullptr) return std::string();
  // Text that cannot be converted becomes an empty string, so the argument still keeps its
  // position.
  return tavrolin::WideToUtf8(utf16_string, tavrolin::WidePolicy::kReject).value_or(std::string());
}

std::string WithApiKeysMasked(const std::string& command_line) {
  std::string program_name;
  std::string masked = command_line.substr(
      0, tavrolin::ReadWindowsProgramName(std::string_view(command_line), &program_name));
  size_t at = masked.size();
  bool key_follows = false;
  while (at < command_line.size()) {
    if (tavrolin::IsWindowsCommandLineBlank(command_line[at])) {
      masked.push_back(command_line[at++]);
      continue;
    }
    const size_t start = at;
    std::string argument;
    tavrolin::ReadWindowsArgument(std::string_view(command_line), &at, &argument);
    if (key_follows && !argument.empty()) {
      masked += codec_text::MaskedApiKey(argument);
    } else {
      // Kept as written (quotes and all) unless it carries a key of its own.
      const std::string shown = codec_text::WithJoinedApiKeyMasked(argument);
      if (shown == argument) {
        // Copies the raw slice, since `argument` has already lost its quotes.
        masked.append(command_line, start, at - start);
      } else {
        masked += shown;
      }
    }
    // Compares the parsed argument, so a quoted "--api-key" also marks the next one as a key.
    key_follows = argument == "--api-key";
  }
  return masked;
}
