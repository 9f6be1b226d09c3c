// What the program prints for --help and --version. Pure functions; any thread.
#ifndef APP_PROGRAM_TEXT_H_
#define APP_PROGRAM_TEXT_H_

#include <string>
#include <vector>

namespace sample_app {

// The exit codes the application ends with. The host ends with 1 itself when its window or the
// engine's view cannot be created, so the application's own failures have a code of their own.
constexpr int kExitSuccess = 0;             // Every reply was a success.
constexpr int kExitBadArguments = 2;        // The command line could not be read.
constexpr int kExitApplicationFailure = 3;  // A reply was an error, or a channel had no handler.

// What the program does, its options, the environment variables and files it reads and writes,
// and its exit codes; one line each.
std::vector<std::string> HelpLines();

// The application's and the host's version (both the build's), the version of the engine's
// module interface (`engine_api_version`, the table the engine handed over), and the Firebase
// user agent the host's core plugin registers.
std::vector<std::string> VersionLines(int engine_api_version);

}  // namespace sample_app

#endif  // APP_PROGRAM_TEXT_H_
