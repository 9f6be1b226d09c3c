/*
 * Answers false at once, since Wine runs only Windows programs.
 */
#include "base/testing/running_under_wine.h"

namespace tavrolin {

bool RunningUnderWine() { return false; }

}  // namespace tavrolin
