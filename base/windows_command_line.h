// Quoting for a Windows command line: text that the Windows rules (CommandLineToArgvW, the C
// runtime's own split) split back into the very program name and arguments quoted. Pure
// functions; any thread may call.
//
// The rules read an argument thus: blanks (space, tab) end it outside quotes; 2n backslashes
// before a quote give n backslashes and the quote opens or closes a quoted part; 2n+1 give n
// backslashes and a literal quote; backslashes before anything else are literal. The program name
// is read apart: it ends at the closing quote when it starts with one, else at a blank, and
// backslashes are never special in it.
#ifndef BASE_WINDOWS_COMMAND_LINE_H_
#define BASE_WINDOWS_COMMAND_LINE_H_

#include <string>
#include <string_view>

namespace tavrolin {

// `argument` as it is when nothing in it needs quoting (it is not empty and holds no blank or
// quote), else in quotes, with each quote escaped and the backslashes before a quote or before
// the closing quote doubled.
std::wstring QuoteWindowsArgument(std::wstring_view argument);

// `name` in quotes when it is empty or holds a blank, else as it is. A program name cannot hold a
// quote: one in `name` ends it early.
std::wstring QuoteWindowsProgramName(std::wstring_view name);

}  // namespace tavrolin

#endif  // BASE_WINDOWS_COMMAND_LINE_H_
