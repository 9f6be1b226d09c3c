// The engine functions this program uses beyond the engine's C interface
// (<flutter_windows_extensions.h>), taken from the loaded engine library when it offers them.
//
// Any engine that meets the C interface runs the program, so these are never imported: each is
// looked up by name, once, and the program does without the ones that are absent: it then ends
// with 0 after a normal close, keeps no log file, writes its error lines to standard error only,
// records no start-up steps of its own, has the engine copy each answer and keeps each incoming
// message until its handler returns (binary_messenger_impl.h).
// Any thread.
#ifndef CLIENT_WRAPPER_OBJECTS_ENGINE_EXTENSIONS_H_
#define CLIENT_WRAPPER_OBJECTS_ENGINE_EXTENSIONS_H_

#include <flutter_windows_extensions.h>
#include <windows.h>

#include <chrono>

namespace flutter {

// Each function of the engine library, or null when the library lacks it.
struct EngineExtensions {
  decltype(&FlutterDesktopViewControllerDestroyAndGetExitCode) destroy_and_get_exit_code = nullptr;
  decltype(&FlutterDesktopOpenLogFile) open_log_file = nullptr;
  decltype(&FlutterDesktopWriteLogLine) write_log_line = nullptr;
  decltype(&FlutterDesktopWriteErrorLines) write_error_lines = nullptr;
  decltype(&FlutterDesktopLogFileIsKept) log_file_is_kept = nullptr;
  decltype(&FlutterDesktopEngineRecordStartupStep) record_startup_step = nullptr;
  decltype(&FlutterDesktopMessengerSendResponseTakingBuffer) send_response_taking_buffer = nullptr;
  decltype(&FlutterDesktopMessengerReleaseMessage) release_message = nullptr;
};

// The functions `library` offers; all null for a null library.
EngineExtensions LookUpEngineExtensions(HMODULE library);

// Those of the loaded engine library ("flutter_windows.dll"), looked up on first use.
const EngineExtensions& GetEngineExtensions();

// Destroys `controller` (FlutterDesktopViewControllerDestroy) and returns the exit code the
// application gave last, one given while the engine shut down included; 0 when the engine cannot
// report it.
int DestroyViewControllerForExitCode(FlutterDesktopViewControllerRef controller);

// Opens the engine's log file at `path` (FlutterDesktopOpenLogFile). False, and no log file, when
// the engine keeps none.
bool OpenEngineLogFile(const char* path);

// Appends `line` to the engine's log file (FlutterDesktopWriteLogLine); nothing when the engine
// keeps none.
void WriteEngineLogLine(const char* line);

// Sends the client layer's error lines (client_wrapper/codec/error_lines.h) to the engine's
// output when `functions` offer it (FlutterDesktopWriteErrorLines): standard error as before, and
// the log file too. Leaves them where they go otherwise (standard error).
void SendErrorLinesTo(const EngineExtensions& functions);

// SendErrorLinesTo(GetEngineExtensions()). Every engine and registrar wrapper calls it as it is
// made, so that each copy of the client layer (the program's, and each plugin library's own)
// sends its lines to the engine before it can write one.
void SendErrorLinesToEngine();

// Whether the engine's log file is kept (FlutterDesktopLogFileIsKept): opened and not given up
// after a file problem. False when the engine keeps none or cannot say.
bool EngineLogFileIsKept();

// Writes the start-up step `step`, which ran from `started_at` to `ended_at`, into the channel
// trace of `engine` (FlutterDesktopEngineRecordStartupStep); nothing when the engine keeps no
// trace or cannot record steps. Platform thread.
void RecordEngineStartupStep(FlutterDesktopEngineRef engine, const char* step,
                             std::chrono::steady_clock::time_point started_at,
                             std::chrono::steady_clock::time_point ended_at);

}  // namespace flutter

#endif  // CLIENT_WRAPPER_OBJECTS_ENGINE_EXTENSIONS_H_
