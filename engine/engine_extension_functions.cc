// The engine's functions beyond its C interface (<flutter_windows_extensions.h>), in a source of
// their own so that a build of the engine can leave them out.

#include <flutter_windows_extensions.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/console_and_log_lines.h"
#include "engine/engine.h"
#include "engine/message_buffers.h"
#include "engine/message_router.h"
#include "engine/messenger.h"
#include "engine/view_controller.h"

int FlutterDesktopViewControllerDestroyAndGetExitCode(FlutterDesktopViewControllerRef controller) {
  if (controller == nullptr) return 0;
  controller->engine->ShutDown();
  const int exit_code = controller->engine->exit_code();
  delete controller;
  return exit_code;
}

void FlutterDesktopOpenLogFile(const char* path) {
  if (path != nullptr) engine::OpenLogFile(path);
}

void FlutterDesktopWriteLogLine(const char* line) {
  if (line != nullptr) engine::AppendToLogFile(line);
}

void FlutterDesktopWriteErrorLines(const char* text, size_t size) {
  if (text != nullptr) {
    engine::WriteOutputLines(engine::OutputStream::kStandardError, std::string_view(text, size));
  }
}

bool FlutterDesktopLogFileIsKept(void) { return engine::LogFileIsKept(); }

void FlutterDesktopEngineRecordStartupStep(FlutterDesktopEngineRef engine, const char* step,
                                           int64_t started_us_ago, int64_t duration_us) {
  if (engine == nullptr || step == nullptr || started_us_ago < 0 || duration_us < 0) return;
  const auto now = engine::ChannelTrace::Clock::now();
  engine->RecordStartupStep(step, now - std::chrono::microseconds(started_us_ago),
                            std::chrono::microseconds(duration_us));
}

void FlutterDesktopMessengerReleaseMessage(FlutterDesktopMessengerRef messenger,
                                           const FlutterDesktopMessageResponseHandle* handle) {
  if (messenger == nullptr || handle == nullptr) return;
  messenger->WithRouter(
      [&](engine::MessageRouter& router) { router.ReleaseDeliveredMessage(handle); });
}

void FlutterDesktopMessengerSendResponseTakingBuffer(
    FlutterDesktopMessengerRef messenger, const FlutterDesktopMessageResponseHandle* handle,
    const uint8_t* data, size_t data_length, FlutterDesktopReleaseBuffer release,
    void* release_data) {
  if (release == nullptr) {
    FlutterDesktopMessengerSendResponse(messenger, handle, data, data_length);
    return;
  }
  // Released by its last owner: the reply task once the reply callback returns, or this call.
  engine::MessageBytes reply =
      engine::MessageBytes::Adopt(data, data_length, release, release_data);
  if (messenger == nullptr || handle == nullptr) return;
  messenger->WithRouter(
      [&](engine::MessageRouter& router) { router.RespondToApp(handle, std::move(reply)); });
}
