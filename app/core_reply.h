// Reading a reply on the Firebase core plugin's channels: nothing, an error envelope
// [code, message, details], a success envelope [result], or something else. Pure functions;
// any thread.
#ifndef APP_CORE_REPLY_H_
#define APP_CORE_REPLY_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "client_wrapper/codec/encodable_value.h"

namespace sample_app {

struct CoreReply {
  enum class Kind {
    kNone,        // No bytes: nothing handles the channel.
    kError,       // code, message and details are set.
    kResult,      // result is set.
    kUnreadable,  // Not an envelope, or not decodable with the plugin's codec.
  };
  Kind kind = Kind::kUnreadable;
  std::string code;
  std::string message;
  flutter::EncodableValue details;
  flutter::EncodableValue result;
};

CoreReply ReadCoreReply(const uint8_t* reply, size_t size);

}  // namespace sample_app

#endif  // APP_CORE_REPLY_H_
