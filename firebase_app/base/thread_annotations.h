// Lock annotations for clang's -Wthread-safety analysis; they expand to nothing elsewhere.

#ifndef FIREBASE_APP_BASE_THREAD_ANNOTATIONS_H_
#define FIREBASE_APP_BASE_THREAD_ANNOTATIONS_H_

#if defined(__clang__)
#define FIREBASE_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define FIREBASE_THREAD_ANNOTATION(x)
#endif

#define LOCKABLE FIREBASE_THREAD_ANNOTATION(lockable)
#define SCOPED_LOCKABLE FIREBASE_THREAD_ANNOTATION(scoped_lockable)
#define GUARDED_BY(x) FIREBASE_THREAD_ANNOTATION(guarded_by(x))
#define EXCLUSIVE_LOCKS_REQUIRED(...) \
  FIREBASE_THREAD_ANNOTATION(exclusive_locks_required(__VA_ARGS__))
#define EXCLUSIVE_LOCK_FUNCTION(...) \
  FIREBASE_THREAD_ANNOTATION(exclusive_lock_function(__VA_ARGS__))
#define UNLOCK_FUNCTION(...) FIREBASE_THREAD_ANNOTATION(unlock_function(__VA_ARGS__))

#endif  // FIREBASE_APP_BASE_THREAD_ANNOTATIONS_H_
