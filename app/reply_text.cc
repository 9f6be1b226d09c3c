/*
 * Formats an exchange on a channel as text and marks which replies belong on the error stream.
 * ReadCoreReply decides the kind, but results and unreadable replies are then formatted again from
 * the raw bytes, so a result is shown with its envelope's brackets.
 */
#include "app/reply_text.h"

#include "app/core_reply.h"
#include "codec_text/core_record_text.h"
#include "codec_text/message_text.h"

namespace sample_app {

std::string SendLine(const std::string& channel, const uint8_t* message, size_t size) {
  return "send " + channel + ": " + codec_text::MessageText(message, size);
}

ReplyText ReplyLine(const std::string& channel, const uint8_t* reply, size_t size) {
  const CoreReply read = ReadCoreReply(reply, size);
  switch (read.kind) {
    case CoreReply::Kind::kNone:
      return {"no reply: nothing handles " + channel, true};
    case CoreReply::Kind::kError: {
      std::string line = "error: " + read.code + ": " + read.message;
      // A null third element counts as no details: ["e", "m", null] gives "error: e: m".
      if (!read.details.IsNull()) {
        line += ", details: " + codec_text::Format(read.details, codec_text::CoreRecordForms());
      }
      return {line, true};
    }
    case CoreReply::Kind::kResult:
    case CoreReply::Kind::kUnreadable:
      break;
  }
  return {"reply: " + codec_text::MessageText(reply, size), false};
}

}  // namespace sample_app
