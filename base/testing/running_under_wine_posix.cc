#include "firebase_app/testing/running_under_wine.h"

namespace firebase {

bool RunningUnderWine() { return false; }

}  // namespace firebase
