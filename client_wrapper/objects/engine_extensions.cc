/*
 * Finds the engine's optional functions by name and wraps them, so that callers need not check
 * which ones exist. A lookup fills a table of function pointers, in which a missing function stays
 * null. One such table is made for the loaded engine library and shared; the wrappers test their
 * pointer in it and either call through or fall back. SendErrorLinesTo takes its table as an
 * argument instead, so it also works with one made from another library.
 */
#include "client_wrapper/objects/engine_extensions.h"

#include "client_wrapper/codec/error_lines.h"

namespace flutter {
namespace {

// The engine library's file name, as the system loader knows the loaded library.
constexpr wchar_t kEngineLibraryName[] = L"flutter_windows.dll";

// The pointer type is deduced from the field, but nothing checks that `name` belongs to it: a
// mismatched pair compiles and fails when called. GetProcAddress gives null for a missing export,
// and the casts keep it null. The step through void (*)() avoids compiler warnings about casting
// between unlike function types.
template <typename Function>
void LookUp(HMODULE library, const char* name, Function* function) {
  *function =
      reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

}  // namespace

EngineExtensions LookUpEngineExtensions(HMODULE library) {
  EngineExtensions functions;
  if (library == nullptr) return functions;
  LookUp(library, "FlutterDesktopViewControllerDestroyAndGetExitCode",
         &functions.destroy_and_get_exit_code);
  LookUp(library, "FlutterDesktopOpenLogFile", &functions.open_log_file);
  LookUp(library, "FlutterDesktopWriteLogLine", &functions.write_log_line);
  LookUp(library, "FlutterDesktopWriteErrorLines", &functions.write_error_lines);
  LookUp(library, "FlutterDesktopLogFileIsKept", &functions.log_file_is_kept);
  LookUp(library, "FlutterDesktopEngineRecordStartupStep", &functions.record_startup_step);
  LookUp(library, "FlutterDesktopMessengerSendResponseTakingBuffer",
         &functions.send_response_taking_buffer);
  LookUp(library, "FlutterDesktopMessengerReleaseMessage", &functions.release_message);
  return functions;
}

// The static is initialised once, even when several threads arrive together. GetModuleHandleW
// neither loads the library nor adds a reference to it.
const EngineExtensions& GetEngineExtensions() {
  // The engine library is loaded with the program (it imports the C interface) and stays.
  static const EngineExtensions functions =
      LookUpEngineExtensions(GetModuleHandleW(kEngineLibraryName));
  return functions;
}

int DestroyViewControllerForExitCode(FlutterDesktopViewControllerRef controller) {
  const EngineExtensions& functions = GetEngineExtensions();
  if (functions.destroy_and_get_exit_code != nullptr) {
    return functions.destroy_and_get_exit_code(controller);
  }
  // Both paths destroy the controller, so the caller must not use it afterwards.
  FlutterDesktopViewControllerDestroy(controller);
  return 0;
}

bool OpenEngineLogFile(const char* path) {
  const EngineExtensions& functions = GetEngineExtensions();
  if (functions.open_log_file == nullptr) return false;
  functions.open_log_file(path);
  // Means that the engine took the call, not that the file opened; EngineLogFileIsKept tells that.
  return true;
}

void WriteEngineLogLine(const char* line) {
  const EngineExtensions& functions = GetEngineExtensions();
  if (functions.write_log_line != nullptr) functions.write_log_line(line);
}

void SendErrorLinesTo(const EngineExtensions& functions) {
  // Without the function the sink is left alone and not cleared, so one set earlier stays in use.
  if (functions.write_error_lines != nullptr) SetErrorLineSink(functions.write_error_lines);
}

void SendErrorLinesToEngine() { SendErrorLinesTo(GetEngineExtensions()); }

bool EngineLogFileIsKept() {
  const EngineExtensions& functions = GetEngineExtensions();
  return functions.log_file_is_kept != nullptr && functions.log_file_is_kept();
}

void RecordEngineStartupStep(FlutterDesktopEngineRef engine, const char* step,
                             std::chrono::steady_clock::time_point started_at,
                             std::chrono::steady_clock::time_point ended_at) {
  const EngineExtensions& functions = GetEngineExtensions();
  if (functions.record_startup_step == nullptr) return;
  using std::chrono::microseconds;
  // The engine is given an age and a length, not time points. A step that started 50 ms ago and
  // ended 20 ms ago is passed as 50000 and 30000 microseconds.
  const auto now = std::chrono::steady_clock::now();
  functions.record_startup_step(
      engine, step, std::chrono::duration_cast<microseconds>(now - started_at).count(),
      std::chrono::duration_cast<microseconds>(ended_at - started_at).count());
}

}  // namespace flutter
