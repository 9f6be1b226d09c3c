#ifndef FIREBASE_APP_ASYNC_CALLBACK_H_
#define FIREBASE_APP_ASYNC_CALLBACK_H_

#include <functional>
#include <memory>

namespace firebase {

class Semaphore;

namespace callback {

// A unit of work handed to another thread (the callback queue or a scheduler worker), which runs
// it once with Run() and then deletes it. Whoever holds a Callback owns it; handing it to the
// queue or a scheduler hands over ownership.
class Callback {
 public:
  virtual ~Callback() = default;
  virtual void Run() = 0;
};

// Runs one function object. Run() with an empty function object throws std::bad_function_call.
class CallbackStdFunction : public Callback {
 public:
  explicit CallbackStdFunction(std::function<void()> function);
  void Run() override;

 private:
  std::function<void()> function_;
};

// Wraps a callback for a thread that waits until it has been run or discarded: destroying the
// BlockingCallback (after its run, or when the queue discards it unrun) deletes the wrapped
// callback and then posts `done` once, so the waiting thread wakes only after the wrapped callback
// is gone. The semaphore is shared so that either side may finish last.
class BlockingCallback : public Callback {
 public:
  BlockingCallback(Callback* callback, std::shared_ptr<Semaphore> done);
  ~BlockingCallback() override;
  BlockingCallback(const BlockingCallback&) = delete;
  BlockingCallback& operator=(const BlockingCallback&) = delete;

  void Run() override;

 private:
  std::unique_ptr<Callback> callback_;
  std::shared_ptr<Semaphore> done_;
};

}  // namespace callback
}  // namespace firebase

#endif  // FIREBASE_APP_ASYNC_CALLBACK_H_
