// NoDestructor<T> builds a T in place and never destroys it.
//
// Process-wide state that other threads may still touch while the process exits (the log lock and
// buffers, the cleanup owner map, registries) is held this way, so that a worker thread still
// running during static destruction never meets a destroyed object. A T with a constexpr
// constructor is constant-initialised, so the object exists before any code runs.

#ifndef FIREBASE_APP_BASE_NO_DESTRUCTOR_H_
#define FIREBASE_APP_BASE_NO_DESTRUCTOR_H_

#include <utility>

namespace firebase {

template <typename T>
class NoDestructor {
 public:
  template <typename... Args>
  constexpr explicit NoDestructor(Args&&... args) : instance_(std::forward<Args>(args)...) {}

  // Deliberately leaves instance_ alive: the union keeps its destructor from running.
  ~NoDestructor() {}

  NoDestructor(const NoDestructor&) = delete;
  NoDestructor& operator=(const NoDestructor&) = delete;

  T& operator*() { return instance_; }
  T* operator->() { return &instance_; }

 private:
  union {
    T instance_;
  };
};

}  // namespace firebase

#endif  // FIREBASE_APP_BASE_NO_DESTRUCTOR_H_
