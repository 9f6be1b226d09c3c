// The engine's functions beyond its C interface (<flutter_windows_extensions.h>), in a source of
// their own so that a build of the engine can leave them out.

#include <flutter_windows_extensions.h>

#include "engine/output.h"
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
