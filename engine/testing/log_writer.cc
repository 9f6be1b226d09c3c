// Test helper program: one instance of a program that shares a log file with others. Opens the
// log at PATH through the engine's C interface, as the program does, and writes COUNT lines
// "INFO: writer NAME line N <padding>" (N from 0), with nothing in between.
//
// Usage: log_writer PATH NAME COUNT. Exit code 0, or 2 for a bad command line.
#include <flutter_windows_extensions.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const std::string name = argv[2];
  const int count = std::atoi(argv[3]);
  if (count <= 0) return 2;
  FlutterDesktopOpenLogFile(argv[1]);
  // About 1,850 bytes a line: a few rotations take few lines (each line costs a dozen calls to
  // the Wine server, which all processes share).
  const std::string padding(1800, '.');
  for (int i = 0; i < count; ++i) {
    FlutterDesktopWriteLogLine(
        ("INFO: writer " + name + " line " + std::to_string(i) + " " + padding).c_str());
  }
  return 0;
}
