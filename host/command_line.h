#ifndef HOST_COMMAND_LINE_H_
#define HOST_COMMAND_LINE_H_

#include <string>
#include <vector>

// The process's command-line arguments as the application's entry function receives them:
// UTF-8 strings, without the program name. Any thread; nothing is shared.

// Splits the process's command line by the Windows rules and converts every argument after the
// program name to UTF-8. An argument that cannot be converted (invalid UTF-16) becomes an empty
// string, so that positions stay as they were; a command line that cannot be split gives no
// arguments.
std::vector<std::string> ReadCommandLineArguments();

// `command_line` (UTF-8, as GetCommandLineW gives it) with the argument after each "--api-key"
// and of each "--api-key=<key>" masked (codec_text::MaskedApiKey), for a log: split by the
// Windows rules, as above; all else as it was, quotes and blanks included. An empty key after
// "--api-key" stays as it was: nothing to hide.
std::string WithApiKeysMasked(const std::string& command_line);

// The UTF-8 form of a NUL-terminated UTF-16 string (UTF-32 where wchar_t is 32 bits). None,
// an empty string and invalid UTF-16 (such as a lone surrogate) all give an empty string.
std::string Utf16ToUtf8(const wchar_t* utf16_string);

#endif  // HOST_COMMAND_LINE_H_
