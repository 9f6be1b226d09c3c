#include "codec_text/channel_trace_reader.h"

#include <cctype>
#include <charconv>
#include <map>
#include <system_error>

#include "codec_text/hex_digits.h"
#include "codec_text/text_cursor.h"

namespace codec_text {
namespace {

// A flat JSON object whose values are strings, integers or null (an empty optional).
using FlatObject = std::map<std::string, std::optional<std::string>>;

class FlatObjectParser {
 public:
  explicit FlatObjectParser(const std::string& text) : cursor_(text) {}

  // On failure the object may already hold the pairs read before the error.
  bool Parse(FlatObject* object, std::string* error) {
    if (!ParseObject(object)) {
      *error = cursor_.ErrorText();
      return false;
    }
    return true;
  }

 private:
  bool ParseObject(FlatObject* object) {
    if (!cursor_.Expect('{')) return false;
    cursor_.SkipSpace();
    // An empty object is accepted only here; after a comma the loop goes on to read another key.
    if (cursor_.Peek() == '}') return Finish();
    // Each round reads one pair. A repeated key keeps its last value.
    while (true) {
      std::string key;
      cursor_.SkipSpace();
      if (!ParseString(&key) || !cursor_.Expect(':')) return false;
      cursor_.SkipSpace();
      std::optional<std::string> value;
      if (cursor_.Peek() == '"') {
        value.emplace();
        if (!ParseString(&*value)) return false;
      } else if (cursor_.Rest().compare(0, 4, "null") == 0) {
        cursor_.Advance(4);
      } else {
        // Takes an optional minus sign and digits, so 12.5 stops at the dot and fails at the check
        // for a comma. A lone minus gets through here and is refused by ReadInteger if its field
        // is asked for.
        const size_t start = cursor_.position();
        if (cursor_.Peek() == '-') cursor_.Advance();
        while (std::isdigit(static_cast<unsigned char>(cursor_.Peek()))) cursor_.Advance();
        if (cursor_.position() == start) return cursor_.Fail("expected a string, a number or null");
        value = cursor_.Since(start);
      }
      (*object)[key] = std::move(value);
      cursor_.SkipSpace();
      if (cursor_.Peek() == '}') return Finish();
      if (!cursor_.Expect(',')) return false;
    }
  }

  // Expects the cursor on the closing brace. Only space may follow, so a line holds a single
  // object.
  bool Finish() {
    cursor_.Advance();
    cursor_.SkipSpace();
    return cursor_.AtEnd() || cursor_.Fail("unexpected text after the object");
  }

  // A JSON string; besides the common escapes, \/ and \u below 0x80 (the engine escapes control
  // characters only; wider code points are taken as UTF-8).
  bool ParseString(std::string* out) {
    return cursor_.ReadString(out, [this](std::string* text) {
      // The callable starts at the character after the backslash and has to move the cursor past
      // the whole escape.
      const char escape = cursor_.Peek();
      cursor_.Advance();
      if (escape == '/') {
        text->push_back(escape);
        return true;
      }
      if (escape != 'u') return cursor_.Fail("unknown escape");
      unsigned code = 0;
      if (!ReadHexDigits(cursor_.Rest(), 4, &code) || code >= 0x80) {
        return cursor_.Fail("unsupported \\u escape");
      }
      cursor_.Advance(4);
      text->push_back(static_cast<char>(code));
      return true;
    });
  }

  TextCursor cursor_;
};

// Reads `key` of `object` into `out` with `read`; false with `error` set when it is missing.
template <typename Read>
bool Field(const FlatObject& object, const char* key, std::string* error, Read read) {
  auto it = object.find(key);
  // The reader runs only for a key that was found. A null value reaches it as an empty optional,
  // which the readers below refuse.
  if (it == object.end() || !read(it->second)) {
    *error = std::string("missing or malformed \"") + key + "\"";
    return false;
  }
  return true;
}

bool ReadInteger(const std::optional<std::string>& value, int64_t* out) {
  if (!value.has_value()) return false;
  const auto result = std::from_chars(value->data(), value->data() + value->size(), *out);
  // The number must fill the whole text, so "12a" is refused, as is a value beyond the int64_t
  // range.
  return result.ec == std::errc() && result.ptr == value->data() + value->size();
}

// Readers of one value for Field.
auto StringInto(std::string* out) {
  return [out](const std::optional<std::string>& value) {
    if (value.has_value()) *out = *value;
    return value.has_value();
  };
}

auto IntegerInto(int64_t* out) {
  return [out](const std::optional<std::string>& value) { return ReadInteger(value, out); };
}

auto BytesInto(std::vector<uint8_t>* out) {
  return [out](const std::optional<std::string>& value) {
    return value.has_value() && BytesFromHex(*value, out);
  };
}

}  // namespace

bool ParseTraceLine(const std::string& line, TraceLine* parsed, std::string* error) {
  FlatObject object;
  if (!FlatObjectParser(line).Parse(&object, error)) return false;
  if (object.count("registrar") != 0) {
    TracedRegistrar& registrar = parsed->emplace<TracedRegistrar>();
    return Field(object, "time_us", error, IntegerInto(&registrar.time_us)) &&
           Field(object, "registrar", error, StringInto(&registrar.registrar)) &&
           Field(object, "event", error, StringInto(&registrar.event));
  }
  if (object.count("startup_step") != 0) {
    TracedStartupStep& step = parsed->emplace<TracedStartupStep>();
    return Field(object, "time_us", error, IntegerInto(&step.time_us)) &&
           Field(object, "startup_step", error, StringInto(&step.step)) &&
           Field(object, "duration_us", error, IntegerInto(&step.duration_us));
  }
  TracedMessage& message = parsed->emplace<TracedMessage>();
  if (!Field(object, "time_us", error, IntegerInto(&message.time_us)) ||
      !Field(object, "direction", error, StringInto(&message.direction)) ||
      !Field(object, "channel", error, StringInto(&message.channel)) ||
      !Field(object, "hex", error, BytesInto(&message.message))) {
    return false;
  }
  auto reply = object.find("reply_hex");
  if (reply == object.end() || !reply->second.has_value()) return true;
  message.reply.emplace();
  return Field(object, "reply_hex", error, BytesInto(&*message.reply)) &&
         Field(object, "reply_time_us", error, IntegerInto(&message.reply_time_us));
}

}  // namespace codec_text
