// Runs the executable itself, from a test bundle beside the host test module (which logs its
// arguments and closes the window), and checks what a user of the program sees: exit codes,
// output and where it goes, and the arguments the application receives.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

struct Outcome {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// The process's environment with `overrides` applied.
std::vector<std::string> Environment(const std::map<std::string, std::string>& overrides) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    if (overrides.count(text.substr(0, text.find('='))) == 0) environment.push_back(text);
  }
  for (const auto& entry : overrides) environment.push_back(entry.first + "=" + entry.second);
  return environment;
}

// Runs `executable` with `arguments`, collecting its output. A process that has not ended after
// a minute is killed, so that a hang fails the test instead of blocking the suite.
Outcome RunExecutable(const std::string& executable, const std::vector<std::string>& arguments,
                      std::map<std::string, std::string> environment = {}) {
  // Unless a test says otherwise: not started from a console, no debugger.
  environment.emplace("TAVROLIN_PARENT_CONSOLE", "0");
  environment.emplace("TAVROLIN_DEBUGGER_PRESENT", "0");
  const std::vector<std::string> env_text = Environment(environment);
  std::vector<char*> argv{const_cast<char*>(executable.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& entry : env_text) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);

  int out_pipe[2];
  int err_pipe[2];
  Outcome run;
  if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], STDERR_FILENO);
  pid_t pid = -1;
  const int spawned =
      posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out_pipe[1]);
  close(err_pipe[1]);
  if (spawned != 0) {
    close(out_pipe[0]);
    close(err_pipe[0]);
    return run;
  }

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  int open_pipes = 2;
  while (open_pipes > 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      break;
    }
    if (poll(fds, 2, 100) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = read(fds[i].fd, buffer, sizeof(buffer));
      if (got > 0) {
        sinks[i]->append(buffer, got);
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  for (const pollfd& fd : fds) {
    if (fd.fd >= 0) close(fd.fd);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(TavrolinExecutableTest, ExitsWithZeroAfterTheApplicationClosesTheWindow) {
  const Outcome run = RunExecutable(HOST_TEST_EXECUTABLE, {});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "args: 0\n");
}

TEST(TavrolinExecutableTest, ApplicationReceivesTheArgumentsInUtf8) {
  const Outcome run = RunExecutable(HOST_TEST_EXECUTABLE, {
                                                              "with spaces",
                                                              "\xc3\xa9t\xc3\xa9 \xe4\xb8\xad",
                                                              // An unpaired surrogate, UTF-8 style.
                                                              "\xed\xa0\x80",
                                                              "quote\"inside",
                                                              "",
                                                              "back\\slash\\",
                                                              "a\xff"
                                                              "b",
                                                          });
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out,
            "args: 7\n"
            "arg 0: [with spaces]\n"
            "arg 1: [\xc3\xa9t\xc3\xa9 \xe4\xb8\xad]\n"
            "arg 2: []\n"
            "arg 3: [quote\"inside]\n"
            "arg 4: []\n"
            "arg 5: [back\\slash\\]\n"
            "arg 6: []\n");
}

TEST(TavrolinExecutableTest, MissingApplicationModuleExitsWithOne) {
  const Outcome run = RunExecutable(HOST_TEST_EXECUTABLE_WITHOUT_MODULE, {"ignored"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_THAT(run.err, HasSubstr("Failed to create view controller.\n"));
  EXPECT_THAT(run.out, IsEmpty());
}

TEST(TavrolinExecutableTest, OutputGoesToTheConsoleTheProcessHas) {
  const std::string console = ::testing::TempDir() + "tavrolin_console_output";
  const struct {
    const char* name;
    const char* parent_console;
    const char* debugger;
    std::string console_output;
    bool on_console;  // else on the standard output the process was given
  } cases[] = {
      {"started from a console", "1", "1", console, false},
      {"under a debugger without a console", "0", "1", console, true},
      {"from the desktop without a debugger", "0", "0", console, false},
      {"console that cannot be made", "0", "1", "/nonexistent-folder/console", false},
  };
  for (const auto& c : cases) {
    std::remove(console.c_str());
    const Outcome run = RunExecutable(HOST_TEST_EXECUTABLE, {},
                                      {{"TAVROLIN_PARENT_CONSOLE", c.parent_console},
                                       {"TAVROLIN_DEBUGGER_PRESENT", c.debugger},
                                       {"TAVROLIN_CONSOLE_OUTPUT", c.console_output}});
    EXPECT_EQ(run.exit_code, 0) << c.name << ": " << run.err;
    EXPECT_EQ(run.out, c.on_console ? "" : "args: 0\n") << c.name;
    EXPECT_EQ(ReadFile(console), c.on_console ? "args: 0\n" : "") << c.name;
  }
  std::remove(console.c_str());
}

}  // namespace
