/*
 * Compares lengths first, then characters pairwise after lower-casing both by the current C
 * locale.
 */
#include "win32/text_case.h"

#include <cwctype>

namespace win32 {

bool SameTextIgnoringCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  }
  return true;
}

}  // namespace win32
