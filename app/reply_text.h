// How the sample application prints one exchange on a channel. Pure functions; any thread.
#ifndef APP_REPLY_TEXT_H_
#define APP_REPLY_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace sample_app {

// "send <channel>: <message in the codec tool's text form>"
std::string SendLine(const std::string& channel, const uint8_t* message, size_t size);

// The reply, plainly:
//   "error: <code>: <message>"            an error envelope [code, message, details], followed
//                                         by ", details: <text>" when there are details
//   "no reply: nothing handles <channel>" an empty reply
//   "reply: <text>"                       any other value, in the codec tool's text form
std::string ReplyLine(const std::string& channel, const uint8_t* reply, size_t size);

}  // namespace sample_app

#endif  // APP_REPLY_TEXT_H_
