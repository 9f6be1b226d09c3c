#ifndef FIREBASE_APP_APP_INIT_RESULT_H_
#define FIREBASE_APP_APP_INIT_RESULT_H_

namespace firebase {

// The result of a module's initialisation function.
enum InitResult : int {
  kInitResultSuccess = 0,
  kInitResultFailedMissingDependency = 1,
};

}  // namespace firebase

#endif  // FIREBASE_APP_APP_INIT_RESULT_H_
