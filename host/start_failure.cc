/*
 * Reports a failed start with one of two messages, chosen by whether the native window exists. The
 * text goes to standard error and the engine's log in either case; a desktop start then gets a
 * message box as well.
 */
#include "host/start_failure.h"

#include <iostream>
#include <string>

#include "base/utf8.h"
#include "client_wrapper/objects/engine_extensions.h"
#include "host/shown_path.h"

namespace {

constexpr char kEngineFailure[] =
    "Tavrolin could not start: its engine could not show the application in the window";
constexpr char kReinstall[] =
    "Reinstall Tavrolin if files beside tavrolin.exe, such as data\\app.so, are missing or "
    "damaged.";

std::string WindowFailure(DWORD system_error) {
  return "Tavrolin could not start: the system refused to create its window (system error " +
         std::to_string(system_error) +
         "). Start Tavrolin in a desktop session; under Wine, set DISPLAY to a running X server.";
}

}  // namespace

void ReportStartFailure(bool window_created, DWORD system_error, bool desktop_start,
                        const std::string& log_file) {
  // After the engine's own lines, which say why.
  const std::string message =
      window_created ? std::string(kEngineFailure) + " (the lines above say why). " + kReinstall
                     : WindowFailure(system_error);
  // Both writes come before the box, which blocks until dismissed, so the reason is already
  // recorded while it waits.
  std::cerr << message << std::endl;
  flutter::WriteEngineLogLine(("ERROR: " + message).c_str());
  if (!desktop_start) return;
  // The box has no engine lines above it, so that message is rebuilt without the phrase pointing
  // to them; the window message fits as it is.
  std::string shown = window_created ? std::string(kEngineFailure) + ". " + kReinstall : message;
  if (!log_file.empty()) shown += "\n\nThe log file says more: " + ShownPath(log_file);
  // Without a window system the box cannot show either; the lines above are all there is.
  MessageBoxW(nullptr, tavrolin::Utf8ToWide(shown, tavrolin::Utf8Policy::kReplace)->c_str(),
              L"Tavrolin", MB_OK | MB_ICONERROR);
}
