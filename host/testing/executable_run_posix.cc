/*
 * Starts the program with posix_spawn, with its output and error streams tied to two pipes.
 * RunExecutable prepares the argument and environment arrays, opens the pipes, spawns, closes its
 * own write ends and hands the read ends to Collect, which closes them. The exit status is fetched
 * only after that, because a program blocked on a full pipe could never end. Failures up to the
 * spawn return the default result, exit code -1 with no output.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include "host/testing/executable_run.h"

extern char** environ;

namespace host_testing {
namespace {

// The process's environment with `overrides` applied.
std::vector<std::string> Environment(const std::map<std::string, std::string>& overrides) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    // An overridden name is left out here and added below, so it appears once. An entry without
    // '=' counts as a name as a whole.
    if (overrides.count(text.substr(0, text.find('='))) == 0) environment.push_back(text);
  }
  for (const auto& entry : overrides) environment.push_back(entry.first + "=" + entry.second);
  return environment;
}

// Reads both pipes until the program closes them or `deadline` passes (then kills `pid`).
void Collect(pid_t pid, int out_fd, int err_fd, std::chrono::steady_clock::time_point deadline,
             RunResult* run) {
  pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  std::string* sinks[2] = {&run->out, &run->err};
  int open_pipes = 2;
  while (open_pipes > 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      break;
    }
    // Waiting at most 100 ms brings the loop back to the deadline check even when the program
    // writes nothing.
    if (poll(fds, 2, 100) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      // A hangup is reported without being asked for; the read below then returns 0, which ends
      // that pipe.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = read(fds[i].fd, buffer, sizeof(buffer));
      if (got > 0) {
        sinks[i]->append(buffer, got);
      } else {
        close(fds[i].fd);
        // poll skips entries with a negative descriptor, so the other pipe can go on alone.
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  for (const pollfd& fd : fds) {
    if (fd.fd >= 0) close(fd.fd);
  }
}

}  // namespace

RunResult RunExecutable(const std::string& executable, const std::vector<std::string>& arguments,
                        std::map<std::string, std::string> environment,
                        const std::string& working_directory) {
  // emplace keeps a value the caller has already given.
  environment.emplace("TAVROLIN_PARENT_CONSOLE", "0");
  environment.emplace("TAVROLIN_DEBUGGER_PRESENT", "0");
  // envp points into these strings, so they must stay alive and unchanged until the spawn.
  const std::vector<std::string> env_text = Environment(environment);
  std::vector<char*> argv{const_cast<char*>(executable.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& entry : env_text) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);

  RunResult run;
  int out_pipe[2];
  int err_pipe[2];
  // Close-on-exec keeps the original pipe ends out of the program; the copies made by dup2 stay
  // open in it.
  if (pipe2(out_pipe, O_CLOEXEC) != 0) return run;
  if (pipe2(err_pipe, O_CLOEXEC) != 0) {
    close(out_pipe[0]);
    close(out_pipe[1]);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], STDERR_FILENO);
  if (!working_directory.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, working_directory.c_str());
  }
  pid_t pid = -1;
  const int spawned =
      posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // While a write end is open here, the read end never reports its end and Collect would run until
  // the deadline.
  close(out_pipe[1]);
  close(err_pipe[1]);
  if (spawned != 0) {
    close(out_pipe[0]);
    close(err_pipe[0]);
    return run;
  }
  Collect(pid, out_pipe[0], err_pipe[0], std::chrono::steady_clock::now() + std::chrono::minutes(1),
          &run);
  int status = 0;
  // Also collects a program that Collect killed, which would otherwise remain as a zombie; its
  // status is a signal, hence -1.
  waitpid(pid, &status, 0);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace host_testing
