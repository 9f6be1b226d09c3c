#include "host/start_failure.h"

#include <iostream>
#include <string>

#include "client_wrapper/objects/engine_extensions.h"

namespace {

std::string StartFailureMessage(bool window_created, DWORD system_error) {
  if (window_created) {
    return "Tavrolin could not start: its engine could not show the application in the window "
           "(the lines above say why). Reinstall Tavrolin if files beside tavrolin.exe, such as "
           "data\\app.so, are missing or damaged.";
  }
  return "Tavrolin could not start: the system refused to create its window (system error " +
         std::to_string(system_error) +
         "). Start Tavrolin in a desktop session; under Wine, set DISPLAY to a running X server.";
}

}  // namespace

void ReportStartFailure(bool window_created, DWORD system_error) {
  const std::string message = StartFailureMessage(window_created, system_error);
  std::cerr << message << std::endl;
  flutter::WriteEngineLogLine(("ERROR: " + message).c_str());
}
