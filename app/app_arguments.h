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
//   --stay                         keeps the window open until the user closes it
//   --help, --version              prints the help or the versions (program_text.h) and ends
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
  // --help or --version in the place of an option asks for that alone; what follows is not read.
  Request request = Request::kRun;
  std::vector<OutgoingMessage> messages;
  bool stay = false;
};

extern const char kUsage[];

// On failure returns false and sets `error` to what is wrong, naming the argument.
bool ParseAppArguments(const std::vector<std::string>& arguments, AppArguments* parsed,
                       std::string* error);

}  // namespace sample_app

#endif  // APP_APP_ARGUMENTS_H_
