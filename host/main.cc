// The program's entry: prepares the process, opens the top-level window with the engine inside
// it and runs the message loop on the main thread (the platform thread) until the window is
// closed. Exit code: the one the application gave with its close request (0 when it gave none)
// after a normal close, once the engine has shut down; 1 when the window or the engine's view
// could not be created, after saying so. A start with neither a console nor redirected output
// (from the desktop, a shortcut, an installer) is told to the application in its arguments
// (host/start_arguments.h), which then keeps its window open until the user closes it.

// <windows.h> comes first: the other Windows headers rely on it.
// clang-format off
#include <windows.h>
#include <objbase.h>
// clang-format on

#include <chrono>
#include <cstdlib>
#include <string>

#include "client_wrapper/objects/project_description.h"
#include "host/command_line.h"
#include "host/debug_console.h"
#include "host/flutter_window.h"
#include "host/log_file_setup.h"
#include "host/output_redirection.h"
#include "host/start_arguments.h"
#include "host/start_failure.h"

int APIENTRY wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous_instance*/,
                      wchar_t* /*command_line*/, int /*show_command*/) {
  // The start of the start-up step "window" (host/flutter_window.h).
  const auto entered = std::chrono::steady_clock::now();
  // Started from a console, output goes there; under a debugger without one, to a new console;
  // with neither, the log lines go to the log file as well.
  bool desktop_start = false;
  std::string log_file;  // the one opened; none when empty
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
    if (IsDebuggerPresent()) {
      AttachDebugConsole();
    } else {
      log_file = StartLogFile();
      // Output that a script captures is no desktop start.
      desktop_start = !HasRedirectedOutput();
    }
  }

  // The result is not checked: nothing here needs COM, plugins may.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  flutter::ProjectDescription project(L"data");
  project.entry_point_arguments = ReadCommandLineArguments();
  UseConfigFolderArgument(project.entry_point_arguments);
  if (desktop_start) AddDesktopStartArguments(log_file, &project.entry_point_arguments);

  FlutterWindow window(project, entered);
  const Win32Window::Point origin(10, 10);
  const Win32Window::Size size(1440, 900);
  if (!window.Create(L"Tavrolin", origin, size)) {
    const DWORD system_error = GetLastError();
    // A window whose creation failed is gone again, though its handle was noted on the way.
    ReportStartFailure(IsWindow(window.GetHandle()), system_error, desktop_start, log_file);
    return EndLogFile(EXIT_FAILURE);
  }
  window.SetQuitOnClose(true);

  MSG message;
  // Only the quit message ends the loop; an error result (-1) does not.
  while (GetMessageW(&message, nullptr, 0, 0) != 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }

  CoUninitialize();
  return EndLogFile(window.exit_code());
}
