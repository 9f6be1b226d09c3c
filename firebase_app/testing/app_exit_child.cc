// Test helper program: creates apps, whose heartbeat workers start recording at once, and ends
// the process while they may still be at work. Usage: app_exit_child <apps> <microseconds>
// [--fail-on-lock-wait]. The last ends the process with status 4 as soon as a worker reports
// that it waited out another process's lock. The heartbeat files go to the local
// application-data folder ($XDG_DATA_HOME, or %LOCALAPPDATA%, in the tests).
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "firebase_app/app/app.h"
#include "firebase_app/base/log.h"

namespace {

constexpr int kWaitedForALock = 4;

void FailOnLockWait(firebase::LogLevel, const char* message, void*) {
  if (std::strstr(message, "is held by another writer for too long")) std::_Exit(kWaitedForALock);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[3], "--fail-on-lock-wait") == 0) {
    firebase::LogSetCallback(&FailOnLockWait, nullptr);
  } else if (argc != 3) {
    return 2;
  }
  firebase::AppOptions options;
  options.set_app_id("1:1:android:exit");
  options.set_api_key("key");
  options.set_project_id("exit-project");
  const int apps = std::atoi(argv[1]);
  for (int i = 0; i < apps; ++i) {
    if (!firebase::App::Create(options, ("exit-" + std::to_string(i)).c_str())) return 3;
  }
  std::this_thread::sleep_for(std::chrono::microseconds(std::atoi(argv[2])));
  return 0;  // static destruction and exit run while the workers may be mid-write
}
