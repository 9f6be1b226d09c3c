#include "codec_text/channel_trace_reader.h"

#include <cctype>
#include <charconv>
#include <map>
#include <string_view>
#include <system_error>

#include "codec_text/hex_digits.h"

namespace codec_text {
namespace {

// A flat JSON object whose values are strings, integers or null (an empty optional).
using FlatObject = std::map<std::string, std::optional<std::string>>;

class FlatObjectParser {
 public:
  explicit FlatObjectParser(const std::string& text) : text_(text) {}

  bool Parse(FlatObject* object, std::string* error) {
    if (!ParseObject(object)) {
      *error = "at offset " + std::to_string(position_) + ": " + error_;
      return false;
    }
    return true;
  }

 private:
  bool ParseObject(FlatObject* object) {
    if (!Expect('{')) return false;
    SkipSpace();
    if (Peek() == '}') return Finish();
    while (true) {
      std::string key;
      SkipSpace();
      if (!ParseString(&key) || !Expect(':')) return false;
      SkipSpace();
      std::optional<std::string> value;
      if (Peek() == '"') {
        value.emplace();
        if (!ParseString(&*value)) return false;
      } else if (text_.compare(position_, 4, "null") == 0) {
        position_ += 4;
      } else {
        const size_t start = position_;
        if (Peek() == '-') ++position_;
        while (std::isdigit(static_cast<unsigned char>(Peek()))) ++position_;
        if (position_ == start) return Fail("expected a string, a number or null");
        value = text_.substr(start, position_ - start);
      }
      (*object)[key] = std::move(value);
      SkipSpace();
      if (Peek() == '}') return Finish();
      if (!Expect(',')) return false;
    }
  }

  bool Finish() {
    ++position_;
    SkipSpace();
    return position_ == text_.size() || Fail("unexpected text after the object");
  }

  bool ParseString(std::string* out) {
    if (!Expect('"')) return false;
    while (position_ < text_.size()) {
      const char c = text_[position_++];
      if (c == '"') return true;
      if (c != '\\') {
        out->push_back(c);
        continue;
      }
      const char escape = Peek();
      ++position_;
      switch (escape) {
        case '"':
        case '\\':
        case '/':
          out->push_back(escape);
          break;
        case 'n':
          out->push_back('\n');
          break;
        case 'r':
          out->push_back('\r');
          break;
        case 't':
          out->push_back('\t');
          break;
        case 'u': {
          unsigned code = 0;
          // The engine escapes control characters only; wider code points are taken as UTF-8.
          if (!ReadHexDigits(std::string_view(text_).substr(position_), 4, &code) || code >= 0x80) {
            return Fail("unsupported \\u escape");
          }
          position_ += 4;
          out->push_back(static_cast<char>(code));
          break;
        }
        default:
          return Fail("unknown escape");
      }
    }
    return Fail("unterminated string");
  }

  bool Expect(char c) {
    SkipSpace();
    if (Peek() != c) return Fail(std::string("expected '") + c + "'");
    ++position_;
    return true;
  }

  char Peek() const { return position_ < text_.size() ? text_[position_] : '\0'; }

  void SkipSpace() {
    while (std::isspace(static_cast<unsigned char>(Peek()))) ++position_;
  }

  bool Fail(const std::string& message) {
    if (error_.empty()) error_ = message;
    return false;
  }

  const std::string& text_;
  size_t position_ = 0;
  std::string error_;
};

// Reads `key` of `object` into `out` with `read`; false with `error` set when it is missing.
template <typename Read>
bool Field(const FlatObject& object, const char* key, std::string* error, Read read) {
  auto it = object.find(key);
  if (it == object.end() || !read(it->second)) {
    *error = std::string("missing or malformed \"") + key + "\"";
    return false;
  }
  return true;
}

bool ReadInteger(const std::optional<std::string>& value, int64_t* out) {
  if (!value.has_value()) return false;
  const auto result = std::from_chars(value->data(), value->data() + value->size(), *out);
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
