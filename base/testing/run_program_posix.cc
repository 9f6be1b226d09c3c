#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/testing/run_program.h"

namespace tavrolin {

int RunProgramForTesting(const std::string& program, const std::vector<std::string>& arguments) {
  std::string command = "timeout 60 '" + program + "'";
  for (const std::string& argument : arguments) command += " " + argument;
  const int status = std::system(command.c_str());
  return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace tavrolin
