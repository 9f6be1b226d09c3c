// The floors of startup_bench: a Windows GUI program linked against everything `tavrolin` links
// (the engine, the Win32 layer, the eleven plugin libraries, the Firebase core plugin and its
// exports) that does none of the program's work. Without arguments it exits at once; with
// "--window" it first creates the host's top-level window through the same layer, destroys it
// and runs the message loop until the quit message, as the program does at its end.

// <windows.h> comes first: the other Windows headers rely on it.
// clang-format off
#include <windows.h>
// clang-format on

#include <cstdlib>
#include <cwchar>

#include "host/win32_window.h"

int APIENTRY wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous_instance*/,
                      wchar_t* command_line, int /*show_command*/) {
  if (command_line == nullptr || std::wcsstr(command_line, L"--window") == nullptr) {
    return EXIT_SUCCESS;
  }
  Win32Window window;
  if (!window.Create(L"Tavrolin", Win32Window::Point(10, 10), Win32Window::Size(1440, 900))) {
    return EXIT_FAILURE;
  }
  window.SetQuitOnClose(true);
  window.Destroy();
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) != 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return EXIT_SUCCESS;
}
