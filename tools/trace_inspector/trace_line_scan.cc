#include "tools/trace_inspector/trace_line_scan.h"

#include <cstring>

namespace trace_inspector {
namespace {

// The value of one key: a string (escapes unresolved), an integer or null.
struct Value {
  enum class Kind { kString, kInteger, kNull } kind = Kind::kNull;
  std::string_view text;
  int64_t integer = 0;
};

// A reading position over one line. Not codec_text::TextCursor, which the full reading uses: that
// one reads a std::string (here a copy of every line), records its failures as allocated texts
// with their offset and resolves escapes; this one runs on every line of a trace, which must be
// read at close to the speed of counting its lines, so it works on a view, fails with static
// texts and leaves escapes unread.
class Scanner {
 public:
  explicit Scanner(std::string_view line) : at_(line.data()), end_(line.data() + line.size()) {}

  bool Fail(const char* error) {
    if (error_ == nullptr) error_ = error;
    return false;
  }
  const char* error() const { return error_; }

  bool Expect(char c, const char* error) {
    SkipSpace();
    if (at_ == end_ || *at_ != c) return Fail(error);
    ++at_;
    return true;
  }

  // True at the closing brace (consumed, and nothing but space may follow).
  bool AtObjectEnd() {
    SkipSpace();
    if (at_ == end_ || *at_ != '}') return false;
    ++at_;
    SkipSpace();
    return true;
  }
  bool AtLineEnd() const { return at_ == end_; }

  // Takes `literal` if the text goes on with it. Its length is known at compile time, so the
  // comparison is inlined.
  template <size_t N>
  bool Take(const char (&literal)[N]) {
    constexpr size_t kLength = N - 1;
    if (static_cast<size_t>(end_ - at_) < kLength || std::memcmp(at_, literal, kLength) != 0) {
      return false;
    }
    at_ += kLength;
    return true;
  }

  // Takes the hex string of `bytes` bytes up to its closing quote, without reading its digits:
  // the engine's payloads, whose byte counts its size fields give.
  bool TakeHex(int64_t bytes, std::string_view* out) {
    if (bytes < 0 || bytes >= end_ - at_) return false;
    const auto length = static_cast<size_t>(2 * bytes);
    if (length >= static_cast<size_t>(end_ - at_) || at_[length] != '"') return false;
    *out = std::string_view(at_, length);
    at_ += length + 1;
    return true;
  }

  bool ReadString(std::string_view* out) {
    return Expect('"', "expected a string") && ReadStringBody(out);
  }

  // The rest of a string whose opening quote was taken.
  bool ReadStringBody(std::string_view* out) {
    const char* start = at_;
    while (true) {
      const void* quote = std::memchr(at_, '"', static_cast<size_t>(end_ - at_));
      if (quote == nullptr) return Fail("unterminated string");
      at_ = static_cast<const char*>(quote) + 1;
      // The quote ends the string unless an odd number of backslashes precede it.
      size_t backslashes = 0;
      for (const char* c = at_ - 2; c >= start && *c == '\\'; --c) ++backslashes;
      if (backslashes % 2 == 0) break;
    }
    *out = std::string_view(start, static_cast<size_t>(at_ - 1 - start));
    return true;
  }

  bool ReadValue(Value* value) {
    SkipSpace();
    if (at_ == end_) return Fail("expected a string, a number or null");
    if (*at_ == '"') {
      value->kind = Value::Kind::kString;
      return ReadString(&value->text);
    }
    if (Take("null")) {
      value->kind = Value::Kind::kNull;
      return true;
    }
    value->kind = Value::Kind::kInteger;
    return ReadInteger(&value->integer);
  }

  bool ReadInteger(int64_t* out) {
    const bool negative = at_ != end_ && *at_ == '-';
    if (negative) ++at_;
    const char* digits = at_;
    int64_t integer = 0;
    while (at_ != end_ && *at_ >= '0' && *at_ <= '9') {
      if (integer > (INT64_MAX - 9) / 10) return Fail("number out of range");
      integer = integer * 10 + (*at_ - '0');
      ++at_;
    }
    if (at_ == digits) return Fail("expected a string, a number or null");
    *out = negative ? -integer : integer;
    return true;
  }

 private:
  void SkipSpace() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\t' || *at_ == '\r' || *at_ == '\n')) ++at_;
  }

  const char* at_;
  const char* end_;
  const char* error_ = nullptr;
};

// Which of the keys the statistics use were present.
enum Seen : unsigned {
  kTime = 1,
  kDirection = 2,
  kChannel = 4,
  kHex = 8,
  kReplyHex = 16,
  kReplyTime = 32,
  kRegistrar = 64,
  kEvent = 128,
  kStartupStep = 256,
  kDuration = 512,
};

// Stores `value` under `key` in `scanned`; false with `error` set when its kind is wrong.
bool Store(std::string_view key, const Value& value, ScannedLine* scanned, unsigned* seen,
           const char** error) {
  using Kind = Value::Kind;
  auto take_string = [&](unsigned bit, std::string_view* out, const char* message) {
    if (value.kind != Kind::kString) {
      *error = message;
      return false;
    }
    *out = value.text;
    *seen |= bit;
    return true;
  };
  if (key == "time_us") {
    if (value.kind != Kind::kInteger) {
      *error = "missing or malformed \"time_us\"";
      return false;
    }
    scanned->time_us = value.integer;
    *seen |= kTime;
    return true;
  }
  if (key == "direction") {
    return take_string(kDirection, &scanned->direction, "missing or malformed \"direction\"");
  }
  if (key == "channel") {
    return take_string(kChannel, &scanned->channel, "missing or malformed \"channel\"");
  }
  if (key == "hex") return take_string(kHex, &scanned->hex, "missing or malformed \"hex\"");
  if (key == "registrar") {
    return take_string(kRegistrar, &scanned->name, "missing or malformed \"registrar\"");
  }
  if (key == "event") return take_string(kEvent, &scanned->event, "missing or malformed \"event\"");
  if (key == "startup_step") {
    // A line with both names is a registrar line, as for the full reading.
    std::string_view step;
    if (!take_string(kStartupStep, &step, "missing or malformed \"startup_step\"")) return false;
    if ((*seen & kRegistrar) == 0) scanned->name = step;
    return true;
  }
  if (key == "duration_us" && value.kind == Kind::kInteger) {
    scanned->duration_us = value.integer;
    *seen |= kDuration;
  }
  if (key == "reply_hex") {
    if (value.kind == Kind::kNull) return true;
    return take_string(kReplyHex, &scanned->reply_hex, "missing or malformed \"reply_hex\"");
  }
  if (key == "reply_time_us" && value.kind == Kind::kInteger) {
    scanned->reply_time_us = value.integer;
    *seen |= kReplyTime;
  }
  return true;
}

// A message line exactly as the engine writes it (engine/channel_trace.cc): keys in their order,
// no spaces, the hex strings as long as their size fields say, so that the payloads are skipped
// unread. False on anything else, which the general reading then takes.
bool ScanEngineLine(std::string_view line, ScannedLine* scanned) {
  Scanner scanner(line);
  int64_t size = 0;
  if (!scanner.Take("{\"time_us\":") || !scanner.ReadInteger(&scanned->time_us) ||
      !scanner.Take(",\"direction\":\"")) {
    return false;
  }
  if (scanner.Take("to_platform\"")) {
    scanned->direction = "to_platform";
  } else if (scanner.Take("to_app\"")) {
    scanned->direction = "to_app";
  } else {
    return false;
  }
  if (!scanner.Take(",\"channel\":\"") || !scanner.ReadStringBody(&scanned->channel) ||
      !scanner.Take(",\"size\":") || !scanner.ReadInteger(&size) || !scanner.Take(",\"hex\":\"") ||
      !scanner.TakeHex(size, &scanned->hex) || !scanner.Take(",\"reply_size\":")) {
    return false;
  }
  if (scanner.Take("null,\"reply_time_us\":null,\"reply_hex\":null}")) {
    return scanner.AtLineEnd();
  }
  scanned->answered = true;
  return scanner.ReadInteger(&size) && scanner.Take(",\"reply_time_us\":") &&
         scanner.ReadInteger(&scanned->reply_time_us) && scanner.Take(",\"reply_hex\":\"") &&
         scanner.TakeHex(size, &scanned->reply_hex) && scanner.Take("}") && scanner.AtLineEnd();
}

// Any other line, key by key. Out of line, so that the engine's lines, by far the most, take a
// small function.
[[gnu::noinline]] bool ScanAnyLine(std::string_view line, ScannedLine* scanned,
                                   const char** error) {
  *scanned = ScannedLine();
  Scanner scanner(line);
  unsigned seen = 0;
  const char* field_error = nullptr;
  bool ok = scanner.Expect('{', "expected '{'");
  if (ok && !scanner.AtObjectEnd()) {
    while (ok) {
      std::string_view key;
      Value value;
      ok = scanner.ReadString(&key) && scanner.Expect(':', "expected ':'") &&
           scanner.ReadValue(&value);
      if (ok && !Store(key, value, scanned, &seen, &field_error)) break;
      if (!ok || scanner.AtObjectEnd()) break;
      ok = scanner.Expect(',', "expected ','");
    }
  }
  if (ok && field_error == nullptr && !scanner.AtLineEnd()) {
    ok = scanner.Fail("unexpected text after the object");
  }
  if (!ok) {
    *error = scanner.error();
    return false;
  }
  if (field_error != nullptr) {
    *error = field_error;
    return false;
  }
  auto require = [&](unsigned bits, const char* message) {
    if ((seen & bits) == bits) return true;
    *error = message;
    return false;
  };
  if (!require(kTime, "missing or malformed \"time_us\"")) return false;
  if ((seen & kRegistrar) != 0) {
    scanned->is_registrar = true;
    return require(kEvent, "missing or malformed \"event\"");
  }
  if ((seen & kStartupStep) != 0) {
    scanned->is_startup_step = true;
    return require(kDuration, "missing or malformed \"duration_us\"");
  }
  if (!require(kDirection, "missing or malformed \"direction\"") ||
      !require(kChannel, "missing or malformed \"channel\"") ||
      !require(kHex, "missing or malformed \"hex\"")) {
    return false;
  }
  if (scanned->hex.size() % 2 != 0) {
    *error = "missing or malformed \"hex\"";
    return false;
  }
  if ((seen & kReplyHex) == 0) return true;
  scanned->answered = true;
  if (scanned->reply_hex.size() % 2 != 0) {
    *error = "missing or malformed \"reply_hex\"";
    return false;
  }
  return require(kReplyTime, "missing or malformed \"reply_time_us\"");
}

}  // namespace

bool ScanTraceLine(std::string_view line, ScannedLine* scanned, const char** error) {
  *scanned = ScannedLine();
  return ScanEngineLine(line, scanned) || ScanAnyLine(line, scanned, error);
}

}  // namespace trace_inspector
