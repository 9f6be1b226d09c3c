// ModuleInitializer: runs a feature module's list of initialisation steps for an app and hands out
// a future that completes (error 0) once every step has succeeded.
//
// Only the first Initialize() on a ModuleInitializer starts anything: later calls return the
// future of the first, complete or not. A step answering kInitResultFailedMissingDependency is an
// assertion; any result other than success stops the run and leaves the future pending.
//
// Thread-safety: calls on one ModuleInitializer must not overlap. Destroying it invalidates every
// future it handed out.

#ifndef FIREBASE_APP_APP_MODULE_INITIALIZER_H_
#define FIREBASE_APP_APP_MODULE_INITIALIZER_H_

#include <cstddef>
#include <memory>

#include "firebase_app/app/init_result.h"
#include "firebase_app/async/future.h"

namespace firebase {

class App;

class ModuleInitializer {
 public:
  typedef InitResult (*InitStep)(App* app, void* context);

  ModuleInitializer();
  virtual ~ModuleInitializer();
  ModuleInitializer(const ModuleInitializer&) = delete;
  ModuleInitializer& operator=(const ModuleInitializer&) = delete;

  // Runs one step. A null step is an assertion and starts nothing.
  Future Initialize(App* app, void* context, InitStep init_fn);
  // Runs `count` steps in order (copied). Null `init_fns` is an assertion and starts nothing.
  Future Initialize(App* app, void* context, const InitStep* init_fns, size_t count);
  // The future of the current or last initialisation; invalid before the first.
  Future LastInitializeResult();

 private:
  struct Data;

  Future Start(App* app, void* context, const InitStep* init_fns, size_t count);

  std::unique_ptr<Data> data_;
};

}  // namespace firebase

#endif  // FIREBASE_APP_APP_MODULE_INITIALIZER_H_
