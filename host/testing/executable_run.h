// Runs a program as a subprocess for the tests that check what a user of the executable sees:
// its exit code and everything it writes. Test-only (executable_run_posix.cc: posix_spawn;
// executable_run_windows.cc: CreateProcessW with pipes);
// any thread. A program that cannot be started, or is killed, has exit code -1.
#ifndef HOST_TESTING_EXECUTABLE_RUN_H_
#define HOST_TESTING_EXECUTABLE_RUN_H_

#include <map>
#include <string>
#include <vector>

namespace host_testing {

struct RunResult {
  int exit_code = -1;  // -1 when the program did not exit by itself
  // What the program wrote; Windows line ends ("\r\n", which the standard streams write in
  // text mode) are read as "\n", so that tests compare the same text on every platform.
  std::string out;
  std::string err;
};

// Runs `executable` with `arguments` in `working_directory` (the test's own when empty), with
// the test's environment changed by `environment`, and collects its output. Unless `environment`
// says otherwise the program was not started from a console and has no debugger. A program that
// has not ended after a minute is killed, so that a hang fails the test instead of blocking it.
RunResult RunExecutable(const std::string& executable, const std::vector<std::string>& arguments,
                        std::map<std::string, std::string> environment = {},
                        const std::string& working_directory = "");

// The whole file at `path`; empty when it cannot be read.
std::string ReadFile(const std::string& path);

}  // namespace host_testing

#endif  // HOST_TESTING_EXECUTABLE_RUN_H_
