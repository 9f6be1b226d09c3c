// The sample application's command line: what it sends, and whether it keeps the window open.
//
//   (no --send / --send-hex)       the start-up sequence: initializeCore, initializeApp for the
//                                  default app "__FIRAPP_DEFAULT" with the options below, and
//                                  initializeCore again to list the apps
//   --api-key K  --app-id A  --project-id P  --messaging-sender-id S  --database-url U
//   --storage-bucket B             options of the default app (the required ones empty when not
//                                  given, so that the configuration file completes them)
//   --send CHANNEL VALUE           sends VALUE, in the codec tool's text form, on CHANNEL
//   --send-hex CHANNEL HEX         sends the raw bytes HEX (digit pairs, spaces allowed)
//   --config-dir DIR               the folder of the configuration file (the host reads it:
//                                  App::SetDefaultConfigPath; here it is only shown)
//   --stay, --close                keeps the window open until the user closes it, or closes it
//                                  when done; the last one given counts. Without either the
//                                  window stays in a desktop start and closes otherwise
//   --help (-h, /?), --version     prints the help or the versions (program_text.h) and ends
//   --desktop-start, --log-file FILE, --heartbeat-folder DIR
//                                  given by the host, ahead of the user's arguments, when the
//                                  program has no console and no redirected output: the window
//                                  then shows what was done, with these files
//
// --send and --send-hex repeat and are sent in the order given, each after the previous reply.
// Pure functions; any thread.
#ifndef APP_APP_ARGUMENTS_H_
#define APP_APP_ARGUMENTS_H_

#include <cstdint>
#include <string>
#include <vector>

namespace sample_app {

struct OutgoingMessage {
  std::string channel;
  std::vector<uint8_t> bytes;
};

struct AppArguments {
  enum class Request { kRun, kHelp, kVersion };
  enum class Window { kDefault, kStay, kClose };
  // --help or --version in the place of an option asks for that alone; what follows is not read.
  Request request = Request::kRun;
  std::vector<OutgoingMessage> messages;
  Window window = Window::kDefault;
  // Whether the start-up sequence's required options (API key, app ID, project ID) were all
  // given, so that no configuration file is read for them.
  bool required_options_given = false;
  std::string config_dir;
  bool desktop_start = false;
  std::string log_file;
  std::string heartbeat_folder;

  // Whether the window stays open once everything is done, until the user closes it.
  bool KeepsWindowOpen() const {
    return window == Window::kStay || (window == Window::kDefault && desktop_start);
  }
};

// The usage, in lines of at most 80 columns.
std::vector<std::string> UsageLines();

// On failure returns false and sets `error` to what is wrong, naming the argument.
bool ParseAppArguments(const std::vector<std::string>& arguments, AppArguments* parsed,
                       std::string* error);

}  // namespace sample_app

#endif  // APP_APP_ARGUMENTS_H_
