// Test helper: runs another program of the build as a child process and waits for it.
// Any thread may call. Failure to start, a crash or a run past the time limit is reported as -1.
#ifndef BASE_TESTING_RUN_PROGRAM_H_
#define BASE_TESTING_RUN_PROGRAM_H_

#include <string>
#include <vector>

namespace tavrolin {

// Runs `program` with `arguments` (UTF-8; each reaches the program as given, blanks and quotes
// included), for at most 60 seconds. Returns its exit code, or -1.
int RunProgramForTesting(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace tavrolin

#endif  // BASE_TESTING_RUN_PROGRAM_H_
