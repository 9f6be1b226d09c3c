// Lock annotations for clang's -Wthread-safety analysis, which the `thread-safety` build preset
// runs with -Werror (scripts/thread-safety-check.sh); they expand to nothing for other compilers.
// Prefixed so that they never clash with another library's macros of the same meaning.
//
// `Mutex` is a capability and `MutexLock` a scoped capability (mutex.h); a member or global that
// a lock protects says so with FIREBASE_GUARDED_BY, and a function that must be entered holding
// it with FIREBASE_EXCLUSIVE_LOCKS_REQUIRED. FIREBASE_NO_THREAD_SAFETY_ANALYSIS is for the few
// functions the analysis cannot follow; each use says why.

#ifndef FIREBASE_APP_BASE_THREAD_ANNOTATIONS_H_
#define FIREBASE_APP_BASE_THREAD_ANNOTATIONS_H_

#if defined(__clang__)
#define FIREBASE_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define FIREBASE_THREAD_ANNOTATION(x)
#endif

// On a class: its objects are locks.
#define FIREBASE_CAPABILITY(name) FIREBASE_THREAD_ANNOTATION(capability(name))
// On a class: an object holds a lock from its construction to its destruction.
#define FIREBASE_SCOPED_CAPABILITY FIREBASE_THREAD_ANNOTATION(scoped_lockable)
// On data: read and written only while `x` is held.
#define FIREBASE_GUARDED_BY(x) FIREBASE_THREAD_ANNOTATION(guarded_by(x))
// On a pointer: what it points at is read and written only while `x` is held.
#define FIREBASE_PT_GUARDED_BY(x) FIREBASE_THREAD_ANNOTATION(pt_guarded_by(x))
// On a function: callers hold the given locks.
#define FIREBASE_EXCLUSIVE_LOCKS_REQUIRED(...) \
  FIREBASE_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
// On a function: callers do not hold the given locks (the function takes them).
#define FIREBASE_LOCKS_EXCLUDED(...) FIREBASE_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
// On a function: it acquires the given locks (none given: the object itself) and returns holding
// them.
#define FIREBASE_ACQUIRE(...) FIREBASE_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
// On a function: it releases the given locks (none given: the object itself).
#define FIREBASE_RELEASE(...) FIREBASE_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
// On a function: it returns a reference to the lock `x`.
#define FIREBASE_LOCK_RETURNED(x) FIREBASE_THREAD_ANNOTATION(lock_returned(x))
// On a function: the analysis skips its body.
#define FIREBASE_NO_THREAD_SAFETY_ANALYSIS FIREBASE_THREAD_ANNOTATION(no_thread_safety_analysis)

#endif  // FIREBASE_APP_BASE_THREAD_ANNOTATIONS_H_
