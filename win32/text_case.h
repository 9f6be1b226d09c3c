#ifndef WIN32_TEXT_CASE_H_
#define WIN32_TEXT_CASE_H_

#include <string_view>

namespace win32 {

// Whether `a` and `b` are the same text, ignoring the case of letters as Windows does for class,
// registry key and module names.
bool SameTextIgnoringCase(std::wstring_view a, std::wstring_view b);

}  // namespace win32

#endif  // WIN32_TEXT_CASE_H_
