/*
 * Runs wrapped work and wakes a blocked waiter from the wrapper's destructor.
 */
#include "firebase_app/async/callback.h"

#include <utility>

#include "firebase_app/base/semaphore.h"

namespace firebase {
namespace callback {

CallbackStdFunction::CallbackStdFunction(std::function<void()> function)
    : function_(std::move(function)) {}

void CallbackStdFunction::Run() { function_(); }

BlockingCallback::BlockingCallback(Callback* callback, std::shared_ptr<Semaphore> done)
    : callback_(callback), done_(std::move(done)) {}

BlockingCallback::~BlockingCallback() {
  // Members are destroyed after this body, so without the reset the waiter could wake while the
  // wrapped callback still exists.
  callback_.reset();
  done_->Post();
}

void BlockingCallback::Run() { callback_->Run(); }

}  // namespace callback
}  // namespace firebase
