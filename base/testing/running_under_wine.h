// Test helper: whether this Windows program runs under Wine rather than Windows, for the few
// test cases that check a behaviour in which Wine differs from Windows (each says why it skips).
// Any thread may call; never fails (false off Windows).
#ifndef FIREBASE_APP_TESTING_RUNNING_UNDER_WINE_H_
#define FIREBASE_APP_TESTING_RUNNING_UNDER_WINE_H_

namespace firebase {

bool RunningUnderWine();

}  // namespace firebase

#endif  // FIREBASE_APP_TESTING_RUNNING_UNDER_WINE_H_
