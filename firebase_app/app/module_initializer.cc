/*
 * Runs a list of initialisation steps one after another, inside the call, and reports the outcome
 * through a future. Both Initialize overloads check their step argument and pass on to Start,
 * which allocates the future, copies the steps and completes the future only when the list is
 * exhausted. Data holds the future's handle and the position in the list between calls.
 */
#include "firebase_app/app/module_initializer.h"

#include <vector>

#include "firebase_app/async/reference_counted_future_impl.h"
#include "firebase_app/base/log.h"

namespace firebase {
namespace {

// Index of the one result slot that future_impl{1} provides; AllocateFuture and LastResult must
// use the same index.
constexpr int kInitializeFunction = 0;

}  // namespace

struct ModuleInitializer::Data {
  // Declared first so that it is destroyed last, after the handle below has been released.
  ReferenceCountedFutureImpl future_impl{1};
  FutureHandle future;  // Of the current or last initialisation.
  App* app = nullptr;
  void* context = nullptr;
  std::vector<InitStep> init_fns;
  int next_step = 0;
};

ModuleInitializer::ModuleInitializer() : data_(std::make_unique<Data>()) {}

// Defined here, where Data is complete, because unique_ptr can't delete a type that is only
// declared.
ModuleInitializer::~ModuleInitializer() = default;

Future ModuleInitializer::Initialize(App* app, void* context, InitStep init_fn) {
  if (app == nullptr) LogAssert("app != nullptr");
  if (init_fn == nullptr) {
    LogAssert("init_fn != nullptr");
    return LastInitializeResult();
  }
  // The single step is passed as an array of one. The address of the parameter is enough, since
  // Start copies the steps before it returns.
  return Start(app, context, &init_fn, 1);
}

Future ModuleInitializer::Initialize(App* app, void* context, const InitStep* init_fns,
                                     size_t count) {
  if (app == nullptr) LogAssert("app != nullptr");
  if (init_fns == nullptr) {
    LogAssert("init_fns != nullptr");
    return LastInitializeResult();
  }
  return Start(app, context, init_fns, count);
}

Future ModuleInitializer::Start(App* app, void* context, const InitStep* init_fns, size_t count) {
  ReferenceCountedFutureImpl& futures = data_->future_impl;
  // The stored handle keeps its future alive, so only the first call gets past this point.
  if (futures.GetFutureStatus(data_->future) != kFutureStatusInvalid) {
    return LastInitializeResult();
  }
  data_->future = futures.AllocateFuture(kInitializeFunction);
  data_->app = app;
  data_->context = context;
  data_->init_fns.assign(init_fns, init_fns + count);
  data_->next_step = 0;

  // An empty list skips the loop, so with a count of 0 the future completes at once.
  while (static_cast<size_t>(data_->next_step) < data_->init_fns.size()) {
    InitResult result = data_->init_fns[data_->next_step](data_->app, data_->context);
    if (result == kInitResultSuccess) {
      ++data_->next_step;
      continue;
    }
    if (result == kInitResultFailedMissingDependency) {
      LogAssert("init_result != kInitResultFailedMissingDependency");
    }
    // Leaves before CompleteFuture, so the future stays pending, and next_step stays at the step
    // that failed: if the second of three steps fails, it is 1 and the third never runs.
    return LastInitializeResult();
  }
  futures.CompleteFuture(data_->future, 0, nullptr);
  return LastInitializeResult();
}

Future ModuleInitializer::LastInitializeResult() {
  return data_->future_impl.LastResult(kInitializeFunction);
}

}  // namespace firebase
