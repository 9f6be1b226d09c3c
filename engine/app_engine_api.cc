#include "engine/app_engine_api.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "engine/app_frame.h"
#include "engine/engine.h"

namespace engine {
namespace {

// The engine behind the module's context, or none off the UI thread.
FlutterDesktopEngine* OnUiThread(TavrolinAppEngine* context) {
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
  std::optional<AppFrame> copy = AppFrame::Copy(frame);
  if (!copy) return false;
  engine->SubmitFrame(std::move(*copy));
  return true;
}

void CloseWindow(TavrolinAppEngine* context) {
  FlutterDesktopEngine* engine = OnUiThread(context);
  if (engine != nullptr) engine->CloseTopLevelWindow();
}

void Log(TavrolinAppEngine* context, const char* message) {
  if (OnUiThread(context) == nullptr || message == nullptr) return;
  std::fprintf(stdout, "%s\n", message);
  std::fflush(stdout);
}

}  // namespace

TavrolinAppEngineApi MakeAppEngineApi(FlutterDesktopEngine* engine) {
  TavrolinAppEngineApi api{};
  api.struct_size = sizeof(api);
  api.engine = reinterpret_cast<TavrolinAppEngine*>(engine);
  api.send = &Send;
  api.set_message_handler = &SetMessageHandler;
  api.respond = &Respond;
  api.set_event_handler = &SetEventHandler;
  api.request_frame = &RequestFrame;
  api.close_window = &CloseWindow;
  api.log = &Log;
  api.submit_frame = &SubmitFrame;
  return api;
}

}  // namespace engine
