/*
 * Fills the table of function pointers through which the application module calls the engine. Each
 * entry receives the engine as an opaque context, turns it back through one helper that also
 * checks the calling thread, and then forwards to the engine, its message router or the output
 * lines. With a null context or on another thread an entry does nothing, and returns false where
 * it has a result. The functions keep no state of their own.
 */
#include "engine/app_engine_api.h"

#include <optional>
#include <utility>

#include "engine/app_frame.h"
#include "engine/console_and_log_lines.h"
#include "engine/engine.h"

namespace engine {
namespace {

// The engine behind the module's context, or none off the UI thread.
FlutterDesktopEngine* OnUiThread(TavrolinAppEngine* context) {
  // Undoes the cast in MakeAppEngineApi, so the context must be the pointer stored there and its
  // engine still alive: IsUiThread is called on it.
  auto* engine = reinterpret_cast<FlutterDesktopEngine*>(context);
  return engine != nullptr && engine->IsUiThread() ? engine : nullptr;
}

bool Send(TavrolinAppEngine* context, const char* channel, const uint8_t* message,
          size_t message_size, TavrolinAppReplyCallback reply, void* user_data) {
  FlutterDesktopEngine* engine = OnUiThread(context);
  if (engine == nullptr || channel == nullptr) return false;
  return engine->router().SendToPlatform(channel, message, message_size, reply, user_data);
}

void SetMessageHandler(TavrolinAppEngine* context, const char* channel,
                       TavrolinAppMessageHandler handler, void* user_data) {
  FlutterDesktopEngine* engine = OnUiThread(context);
  if (engine == nullptr || channel == nullptr) return;
  engine->router().SetAppHandler(channel, handler, user_data);
}

void Respond(TavrolinAppEngine* context, TavrolinAppResponse* response, const uint8_t* reply,
             size_t reply_size) {
  FlutterDesktopEngine* engine = OnUiThread(context);
  if (engine == nullptr) return;
  engine->router().RespondToPlatform(response, reply, reply_size);
}

void SetEventHandler(TavrolinAppEngine* context, TavrolinAppEventHandler handler, void* user_data) {
  FlutterDesktopEngine* engine = OnUiThread(context);
  if (engine == nullptr) return;
  engine->SetAppEventHandler(handler, user_data);
}

void RequestFrame(TavrolinAppEngine* context) {
  FlutterDesktopEngine* engine = OnUiThread(context);
  if (engine != nullptr) engine->RequestFrame();
}

bool SubmitFrame(TavrolinAppEngine* context, const TavrolinAppFrame* frame) {
  FlutterDesktopEngine* engine = OnUiThread(context);
  if (engine == nullptr) return false;
  // The frame is checked and copied before the engine is touched, so a refused one leaves the
  // submitted content as it was.
  std::optional<AppFrame> copy = AppFrame::Copy(frame);
  if (!copy) return false;
  engine->SubmitFrame(std::move(*copy));
  return true;
}

void CloseWindow(TavrolinAppEngine* context) {
  FlutterDesktopEngine* engine = OnUiThread(context);
  // Passes no exit code at all, which the engine can tell apart from an explicit 0 given to
  // CloseWindowWithExitCode.
  if (engine != nullptr) engine->CloseTopLevelWindow(std::nullopt);
}

void CloseWindowWithExitCode(TavrolinAppEngine* context, int exit_code) {
  FlutterDesktopEngine* engine = OnUiThread(context);
  if (engine != nullptr) engine->CloseTopLevelWindow(exit_code);
}

void WriteLine(TavrolinAppEngine* context, engine::OutputStream stream, const char* message) {
  if (OnUiThread(context) == nullptr || message == nullptr) return;
  engine::WriteOutputLine(stream, message);
}

void Log(TavrolinAppEngine* context, const char* message) {
  WriteLine(context, engine::OutputStream::kStandardOutput, message);
}

void LogError(TavrolinAppEngine* context, const char* message) {
  WriteLine(context, engine::OutputStream::kStandardError, message);
}

}  // namespace

TavrolinAppEngineApi MakeAppEngineApi(FlutterDesktopEngine* engine) {
  // Zeroed first, so that an entry without an assignment below is null and not an indeterminate
  // pointer.
  TavrolinAppEngineApi api{};
  api.struct_size = sizeof(api);
  // Comes back as the first argument of each call; the table does not own the engine.
  api.engine = reinterpret_cast<TavrolinAppEngine*>(engine);
  api.send = &Send;
  api.set_message_handler = &SetMessageHandler;
  api.respond = &Respond;
  api.set_event_handler = &SetEventHandler;
  api.request_frame = &RequestFrame;
  api.close_window = &CloseWindow;
  api.log = &Log;
  api.submit_frame = &SubmitFrame;
  api.close_window_with_exit_code = &CloseWindowWithExitCode;
  api.log_error = &LogError;
  return api;
}

}  // namespace engine
