#ifndef ENGINE_INCLUDE_FLUTTER_WINDOWS_EXTENSIONS_H_
#define ENGINE_INCLUDE_FLUTTER_WINDOWS_EXTENSIONS_H_

// Functions this engine offers beyond its C interface (<flutter_windows.h>). Any engine that
// meets that interface runs the program, so a program never imports these: it looks each one up
// by name in the loaded engine library (GetProcAddress) and does without it when it is absent.
// The declarations here give their names and types.

#include <flutter_export.h>
#include <flutter_windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// As FlutterDesktopViewControllerDestroy, and returns the exit code the application module gave
// with its last close request (close_window_with_exit_code in <tavrolin_app_module.h>), a code
// given while the engine shut down (from a reply callback or the shut-down event) included; 0
// when it gave none or `controller` is none.
FLUTTER_EXPORT int FlutterDesktopViewControllerDestroyAndGetExitCode(
    FlutterDesktopViewControllerRef controller);

// The log file, for a program that has no console to write to: from this call on, every line the
// engine writes (its errors, the application module's log and log_error lines) and every line
// given to FlutterDesktopWriteLogLine is appended to the file at `path` (UTF-8; its folder is
// made), after a timestamp and a level ("INFO: ", "ERROR: "). Rotated at 1 MiB of the file's own
// size, three files kept: `path`, `path`.1 and `path`.2; several processes may share the file.
// Only a regular file is written (a FIFO or device at `path` is refused without waiting). A file
// problem is reported once on the standard error stream, saying what failed, then the file is
// given up; it never blocks nor ends the program. Only the first call with a path counts; none or
// an empty path opens nothing. Any thread.
FLUTTER_EXPORT void FlutterDesktopOpenLogFile(const char* path);

// Appends `line` (UTF-8, starting with its level, such as "WARNING: ") to the log file when one is
// open; writes nothing else. Any thread.
FLUTTER_EXPORT void FlutterDesktopWriteLogLine(const char* line);

// Writes the `size` bytes at `text` (UTF-8: one or more lines, each ended by "\n"; an end is
// added to a last line that lacks one) to the standard error stream as they are, flushed, and
// copies each line to the log file, when one is open, as "ERROR: <line>": the way the engine
// writes its own error lines. For the program's lines for a person (a misuse, a message that does
// not decode), so that a start without a console keeps them too. Nothing for none `text`. Any
// thread.
FLUTTER_EXPORT void FlutterDesktopWriteErrorLines(const char* text, size_t size);

// Whether the log file is kept: one was opened and not given up after a file problem. A program
// asks after its first line, so that it names the file to its user only when it is there. Any
// thread.
FLUTTER_EXPORT bool FlutterDesktopLogFileIsKept(void);

// Writes the start-up step `step` (UTF-8, such as "window" or "plugin_registration") into the
// engine's channel trace, when it keeps one: the step began `started_us_ago` microseconds before
// this call and took `duration_us`. Nothing for a negative time, or none `engine` or `step`.
// Platform thread.
FLUTTER_EXPORT void FlutterDesktopEngineRecordStartupStep(FlutterDesktopEngineRef engine,
                                                          const char* step, int64_t started_us_ago,
                                                          int64_t duration_us);

// Gives a buffer handed to FlutterDesktopMessengerSendResponseTakingBuffer back to its owner.
typedef void (*FlutterDesktopReleaseBuffer)(void* release_data);

// As FlutterDesktopMessengerSendResponse, without copying the answer: the engine takes over the
// `data_length` bytes at `data`, which stay valid and unchanged until the engine calls
// `release(release_data)`, exactly once, on any thread: once the module's reply callback has
// returned, or before this call returns when the answer goes nowhere (an unknown or used handle,
// an answer nobody waits for, an empty answer, an engine that is gone). `release` must not call
// the engine. With none `release` the answer is copied, as FlutterDesktopMessengerSendResponse
// does. Any thread, under the messenger's lock as FlutterDesktopMessengerSendResponse.
FLUTTER_EXPORT void FlutterDesktopMessengerSendResponseTakingBuffer(
    FlutterDesktopMessengerRef messenger, const FlutterDesktopMessageResponseHandle* handle,
    const uint8_t* data, size_t data_length, FlutterDesktopReleaseBuffer release,
    void* release_data);

// Frees the bytes of the message that `handle` identifies before its delivery callback returns,
// for a callback that has read all it needs of them (a large message decoded into values of its
// own): from this call on the record's `message` must not be read. Before or after the answer;
// nothing when `handle` is not the message whose callback runs. Platform thread, from the
// delivery callback.
FLUTTER_EXPORT void FlutterDesktopMessengerReleaseMessage(
    FlutterDesktopMessengerRef messenger, const FlutterDesktopMessageResponseHandle* handle);

#ifdef __cplusplus
}  // extern "C"
#endif

#endif  // ENGINE_INCLUDE_FLUTTER_WINDOWS_EXTENSIONS_H_
