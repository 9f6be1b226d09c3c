// Test helper: whether this Windows program runs under Wine rather than Windows, for the few
// test cases that check a behaviour in which Wine differs from Windows (each says why it skips).
// Any thread may call; never fails (false off Windows).
#ifndef BASE_TESTING_RUNNING_UNDER_WINE_H_
#define BASE_TESTING_RUNNING_UNDER_WINE_H_

namespace tavrolin {

bool RunningUnderWine();

}  // namespace tavrolin

#endif  // BASE_TESTING_RUNNING_UNDER_WINE_H_
