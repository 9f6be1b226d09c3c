// The files a run of the sample application uses, as its window names them in a desktop start:
// the configuration folder and file (as the app core looks them up), and the heartbeat folder
// and log file the host named. Reads the file system; any thread.
#ifndef APP_RUN_FILES_H_
#define APP_RUN_FILES_H_

#include "app/app_arguments.h"
#include "app/app_status.h"

namespace sample_app {

// The configuration folder is --config-dir's, else the current folder, made absolute; the file is
// the first default file there that exists as a regular file, unless the required options were
// all given. A folder that cannot be read is shown as given.
RunFiles FindRunFiles(const AppArguments& arguments);

}  // namespace sample_app

#endif  // APP_RUN_FILES_H_
