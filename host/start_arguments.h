#ifndef HOST_START_ARGUMENTS_H_
#define HOST_START_ARGUMENTS_H_

#include <string>
#include <vector>

// What the host does with the application's arguments before the engine starts. Main thread,
// at start-up.

// Sets the app core's configuration folder (App::SetDefaultConfigPath) to the value of the last
// "--config-dir DIR" in `arguments`, before any plugin can create an app; the application reads
// the option too and shows the folder. Without the option the folder stays the current one.
void UseConfigFolderArgument(const std::vector<std::string>& arguments);

// Puts "--desktop-start", "--log-file FILE" and "--heartbeat-folder DIR" ahead of the user's
// arguments, for a start without a console or redirected output: the application then keeps its
// window open and names those files there. FILE is `log_file`, the one StartLogFile opened
// (empty: none is kept).
void AddDesktopStartArguments(const std::string& log_file, std::vector<std::string>* arguments);

#endif  // HOST_START_ARGUMENTS_H_
