// Lock annotations for clang's -Wthread-safety analysis, which the `tsan` build preset runs with
// -Werror (scripts/thread-safety-check.sh); they expand to nothing for other compilers.
// Prefixed so that they never clash with another library's macros of the same meaning.
//
// A lock type is a capability (mutex.h), and so is a thread checker (thread_checker.h): the
// "thread" it stands for is held by the code running on that thread. Data that a capability
// protects says so with TAVROLIN_GUARDED_BY, a function that must be entered holding it with
// TAVROLIN_REQUIRES. TAVROLIN_NO_THREAD_SAFETY_ANALYSIS is for the few functions the analysis
// cannot follow; each use says why.

#ifndef BASE_THREAD_ANNOTATIONS_H_
#define BASE_THREAD_ANNOTATIONS_H_

#if defined(__clang__)
#define TAVROLIN_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define TAVROLIN_THREAD_ANNOTATION(x)
#endif

// On a class: its objects are capabilities (a lock, a thread).
#define TAVROLIN_CAPABILITY(name) TAVROLIN_THREAD_ANNOTATION(capability(name))
// On a class: an object holds a capability from its construction to its destruction.
#define TAVROLIN_SCOPED_CAPABILITY TAVROLIN_THREAD_ANNOTATION(scoped_lockable)
// On data: read and written only while `x` is held.
#define TAVROLIN_GUARDED_BY(x) TAVROLIN_THREAD_ANNOTATION(guarded_by(x))
// On a function: callers hold the given capabilities, exclusively or at least shared.
#define TAVROLIN_REQUIRES(...) TAVROLIN_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define TAVROLIN_REQUIRES_SHARED(...) \
  TAVROLIN_THREAD_ANNOTATION(requires_shared_capability(__VA_ARGS__))
// On a function: callers do not hold the given capabilities (the function takes them).
#define TAVROLIN_EXCLUDES(...) TAVROLIN_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
// On a function: it acquires the given capabilities (none given: the object itself) and returns
// holding them, exclusively or shared.
#define TAVROLIN_ACQUIRE(...) TAVROLIN_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define TAVROLIN_ACQUIRE_SHARED(...) \
  TAVROLIN_THREAD_ANNOTATION(acquire_shared_capability(__VA_ARGS__))
// On a function: it releases the given capabilities (none given: the object itself), held
// exclusively or shared.
#define TAVROLIN_RELEASE(...) TAVROLIN_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define TAVROLIN_RELEASE_SHARED(...) \
  TAVROLIN_THREAD_ANNOTATION(release_shared_capability(__VA_ARGS__))
// On a function: when it returns, the given capability (none given: the object itself) is held;
// the function checks that at run time where it can.
#define TAVROLIN_ASSERT_CAPABILITY(...) TAVROLIN_THREAD_ANNOTATION(assert_capability(__VA_ARGS__))
// On a function: the analysis skips its body.
#define TAVROLIN_NO_THREAD_SAFETY_ANALYSIS TAVROLIN_THREAD_ANNOTATION(no_thread_safety_analysis)

#endif  // BASE_THREAD_ANNOTATIONS_H_
