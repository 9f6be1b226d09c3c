#include "base/windows_command_line.h"

namespace tavrolin {

std::wstring QuoteWindowsArgument(std::wstring_view argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring_view::npos) {
    return std::wstring(argument);
  }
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

std::wstring QuoteWindowsProgramName(std::wstring_view name) {
  if (!name.empty() && name.find_first_of(L" \t") == std::wstring_view::npos) {
    return std::wstring(name);
  }
  std::wstring quoted = L"\"";
  quoted += name;
  quoted.push_back(L'"');
  return quoted;
}

}  // namespace tavrolin
