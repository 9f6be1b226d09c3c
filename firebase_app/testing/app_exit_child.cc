// Test helper program: creates apps, whose heartbeat workers start recording at once, and ends
// the process while they may still be at work. Usage: app_exit_child <apps> <microseconds>.
// The heartbeat files go to the local application-data folder ($XDG_DATA_HOME in the tests).
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "firebase_app/app/app.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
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
