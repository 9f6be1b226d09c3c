// How the sample application prints one exchange on a channel. Pure functions; any thread.
#ifndef APP_REPLY_TEXT_H_
#define APP_REPLY_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace sample_app {

// "send <channel>: <message in the codec tool's text form>"
std::string SendLine(const std::string& channel, const uint8_t* message, size_t size);

struct ReplyText {
  std::string line;
  // An error envelope or an empty reply: a diagnostic, for the standard error stream.
  bool is_error = false;
};

// The reply, plainly:
//   "error: <code>: <message>"            an error envelope [code, message, details], followed
//                                         by ", details: <text>" when there are details
//   "no reply: nothing handles <channel>" an empty reply
//   "reply: <text>"                       any other value, in the codec tool's text form
ReplyText ReplyLine(const std::string& channel, const uint8_t* reply, size_t size);

}  // namespace sample_app

#endif  // APP_REPLY_TEXT_H_
