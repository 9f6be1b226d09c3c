#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "base/testing/child_process.h"
#include "base/testing/run_program.h"

namespace tavrolin {

int RunProgramForTesting(const std::string& program, const std::vector<std::string>& arguments) {
  if (access(program.c_str(), X_OK) != 0) return -1;
  // The argument vector is made before the fork, so that the child, a copy of a process that may
  // run other threads, calls nothing but execv.
  std::vector<std::string> words = arguments;
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  ChildProcess child([&] {
    execv(program.c_str(), argv.data());
    return 127;
  });
  return child.Wait(std::chrono::seconds(60));
}

}  // namespace tavrolin
