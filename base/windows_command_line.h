// Quoting and reading a Windows command line by the Windows rules (CommandLineToArgvW, the C
// runtime's own split): quoted text splits back into the very program name and arguments quoted.
// Pure functions; any thread may call.
//
// The rules read an argument thus: blanks (space, tab) end it outside quotes; 2n backslashes
// before a quote give n backslashes and the quote opens or closes a quoted part; 2n+1 give n
// backslashes and a literal quote; backslashes before anything else are literal; inside a quoted
// part, two quotes give one literal quote and close it. The program name is read apart: it ends
// at the closing quote when it starts with one, else at a blank, and backslashes are never
// special in it.
#ifndef BASE_WINDOWS_COMMAND_LINE_H_
#define BASE_WINDOWS_COMMAND_LINE_H_

#include <cstddef>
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

// The readers below take UTF-16 text (wchar_t) or UTF-8 text (char), whose multi-byte sequences
// hold no blank, quote or backslash.

// Whether `c` is a blank: a space or a tab.
template <typename Char>
constexpr bool IsWindowsCommandLineBlank(Char c) {
  return c == Char(' ') || c == Char('\t');
}

// Reads the program name at the start of `text` onto `name`, by the rules above, and returns
// where it ends: past its closing quote (or at the end of `text` when none closes it), else at the
// first blank or the end of `text`.
template <typename Char>
size_t ReadWindowsProgramName(std::basic_string_view<Char> text, std::basic_string<Char>* name) {
  constexpr Char kQuote = '"';
  size_t i = 0;
  if (!text.empty() && text[0] == kQuote) {
    for (i = 1; i < text.size() && text[i] != kQuote; ++i) name->push_back(text[i]);
    return i < text.size() ? i + 1 : i;
  }
  for (; i < text.size() && !IsWindowsCommandLineBlank(text[i]); ++i) name->push_back(text[i]);
  return i;
}

// Reads the argument that starts at `*at` in `text` (not at a blank) onto `argument`, by the rules
// above, and moves `*at` past it: to the blank that ends it, or to the end of `text`.
template <typename Char>
void ReadWindowsArgument(std::basic_string_view<Char> text, size_t* at,
                         std::basic_string<Char>* argument) {
  constexpr Char kQuote = '"';
  constexpr Char kBackslash = '\\';
  bool quoted = false;
  size_t i = *at;
  while (i < text.size() && (quoted || !IsWindowsCommandLineBlank(text[i]))) {
    if (text[i] == kBackslash) {
      const size_t start = i;
      while (i < text.size() && text[i] == kBackslash) ++i;
      const size_t backslashes = i - start;
      const bool before_quote = i < text.size() && text[i] == kQuote;
      argument->append(before_quote ? backslashes / 2 : backslashes, kBackslash);
      if (before_quote && backslashes % 2 == 1) argument->push_back(text[i++]);
    } else if (text[i] == kQuote) {
      ++i;
      if (quoted && i < text.size() && text[i] == kQuote) {
        argument->push_back(text[i++]);
        quoted = false;
      } else {
        quoted = !quoted;
      }
    } else {
      argument->push_back(text[i++]);
    }
  }
  *at = i;
}

}  // namespace tavrolin

#endif  // BASE_WINDOWS_COMMAND_LINE_H_
