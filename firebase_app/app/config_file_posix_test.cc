// Configuration file cases that need POSIX file kinds: a FIFO where a configuration file is
// looked for.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <vector>

#include "base/testing/child_process.h"
#include "base/testing/temp_folder.h"
#include "firebase_app/app/app.h"
#include "firebase_app/app/config_file.h"
#include "firebase_app/testing/log_recorder.h"

namespace firebase {
namespace {

// Opening a FIFO without a writer waits for one, for good: app creation, which looks for the
// configuration files under the app registry's lock, would never return. Both names are refused
// at once instead, each as not a regular file.
TEST(ConfigFilePosixTest, FifoInsteadOfAConfigurationFileIsRefusedWithoutWaiting) {
  tavrolin::TempFolder folder;
  for (const char* name : {"google-services-desktop.json", "google-services.json"}) {
    ASSERT_EQ(mkfifo(folder.File(name).c_str(), 0600), 0);
  }
  App::SetDefaultConfigPath((folder.path() + "/").c_str());
  tavrolin::ChildProcess run([] {
    LogRecorder log;
    AppOptions options;
    options.set_api_key("k");
    OptionsCompletion completion;
    if (App::Create(options, "fifo", &completion) != nullptr) return 1;
    if (completion.config_files.size() != 2) return 2;
    for (const ConfigFileLookup& lookup : completion.config_files) {
      if (lookup.status != ConfigFileStatus::kNotRegularFile) return 3;
    }
    return 0;
  });
  EXPECT_EQ(run.Wait(std::chrono::seconds(30)), 0);
  App::SetDefaultConfigPath("");
}

}  // namespace
}  // namespace firebase
