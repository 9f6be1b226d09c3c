/*
 * Points the C streams at a new console first, because the C++ and engine streams are then
 * synchronised to them.
 */
#include "host/debug_console.h"

#include <flutter_windows.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <iostream>

void AttachDebugConsole() {
  // Also fails when the process already has a console, leaving its streams untouched.
  if (!AllocConsole()) return;
  FILE* unused = nullptr;
  if (freopen_s(&unused, "CONOUT$", "w", stdout) != 0) _dup2(_fileno(stdout), 1);
  if (freopen_s(&unused, "CONOUT$", "w", stderr) != 0) _dup2(_fileno(stdout), 2);
  std::ios::sync_with_stdio();
  FlutterDesktopResyncOutputStreams();
}
