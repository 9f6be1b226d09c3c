#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

#include "client_wrapper/codec/standard_codec_serializer.h"
#include "codec_text/codec_text.h"
#include "codec_text/hex_digits.h"
#include "codec_text/text_cursor.h"

namespace codec_text {

namespace {

using flutter::EncodableList;
using flutter::EncodableMap;
using flutter::EncodableValue;

// Recursive descent over the text form; nesting is bounded like the codec's.
class Parser {
 public:
  Parser(const std::string& text, const RecordForms& records) : cursor_(text), records_(records) {}

  bool ParseWhole(EncodableValue* value, std::string* error) {
    if (ParseValue(value, 0)) {
      cursor_.SkipSpace();
      if (cursor_.AtEnd()) return true;
      cursor_.Fail("unexpected text after the value");
    }
    *error = cursor_.ErrorText();
    return false;
  }

 private:
  bool ParseValue(EncodableValue* value, int depth) {
    if (depth > flutter::StandardCodecSerializer::kMaxNestingDepth) {
      return cursor_.Fail("nesting too deep");
    }
    cursor_.SkipSpace();
    if (cursor_.Peek() == '"') {
      std::string text;
      if (!ParseString(&text)) return false;
      *value = EncodableValue(std::move(text));
      return true;
    }
    if (cursor_.Peek() == '[') return ParseList(value, depth);
    if (cursor_.Peek() == '{') return ParseMap(value, depth);
    const size_t start = cursor_.position();
    const std::string word = ParseWord();
    cursor_.SkipSpace();
    if (word == "null") {
      *value = EncodableValue();
    } else if (word == "true" || word == "false") {
      *value = EncodableValue(word == "true");
    } else if (cursor_.Peek() == '(') {
      return ParseScalar(word, value);
    } else if (cursor_.Peek() == '[') {
      return ParseTypedList(word, value);
    } else if (cursor_.Peek() == '{') {
      cursor_.MoveTo(start);
      return ParseRecord(word, value, depth);
    } else {
      cursor_.MoveTo(start);
      return cursor_.Fail(word.empty() ? "expected a value" : "unknown value '" + word + "'");
    }
    return true;
  }

  bool ParseScalar(const std::string& kind, EncodableValue* value) {
    cursor_.Advance();  // '('
    if (kind == "int32") return ParseNumberIn<int32_t>(value) && cursor_.Expect(')');
    if (kind == "int64") return ParseNumberIn<int64_t>(value) && cursor_.Expect(')');
    if (kind == "double") return ParseNumberIn<double>(value) && cursor_.Expect(')');
    return cursor_.Fail("unknown kind '" + kind + "'");
  }

  template <typename Number>
  bool ParseNumberIn(EncodableValue* value) {
    Number number{};
    if (!ParseNumber(&number)) return false;
    *value = EncodableValue(number);
    return true;
  }

  bool ParseTypedList(const std::string& kind, EncodableValue* value) {
    if (kind == "uint8") return ParseNumbers<uint8_t>(value);
    if (kind == "int32") return ParseNumbers<int32_t>(value);
    if (kind == "int64") return ParseNumbers<int64_t>(value);
    if (kind == "double") return ParseNumbers<double>(value);
    if (kind == "float32") return ParseNumbers<float>(value);
    return cursor_.Fail("unknown list kind '" + kind + "'");
  }

  template <typename Number>
  bool ParseNumbers(EncodableValue* value) {
    std::vector<Number> numbers;
    cursor_.Advance();  // '['
    if (!ParseItems(']', [&] {
          Number number{};
          if (!ParseNumber(&number)) return false;
          numbers.push_back(number);
          return true;
        })) {
      return false;
    }
    *value = EncodableValue(std::move(numbers));
    return true;
  }

  bool ParseList(EncodableValue* value, int depth) {
    EncodableList list;
    cursor_.Advance();  // '['
    if (!ParseItems(']', [&] {
          EncodableValue element;
          if (!ParseValue(&element, depth + 1)) return false;
          list.push_back(std::move(element));
          return true;
        })) {
      return false;
    }
    *value = EncodableValue(std::move(list));
    return true;
  }

  bool ParseMap(EncodableValue* value, int depth) {
    EncodableMap map;
    cursor_.Advance();  // '{'
    if (!ParseItems('}', [&] {
          EncodableValue key;
          EncodableValue entry;
          if (!ParseValue(&key, depth + 1) || !cursor_.Expect(':') ||
              !ParseValue(&entry, depth + 1)) {
            return false;
          }
          if (!map.emplace(std::move(key), std::move(entry)).second) {
            return cursor_.Fail("repeated map key");
          }
          return true;
        })) {
      return false;
    }
    *value = EncodableValue(std::move(map));
    return true;
  }

  // Name{field: value, ...}, with the cursor at the name.
  bool ParseRecord(const std::string& name, EncodableValue* value, int depth) {
    auto form =
        std::find_if(records_.begin(), records_.end(),
                     [&name](const RecordForm& candidate) { return candidate.name == name; });
    if (form == records_.end()) return cursor_.Fail("unknown record '" + name + "'");
    const size_t record_start = cursor_.position();
    ParseWord();
    cursor_.SkipSpace();
    cursor_.Advance();  // '{'
    std::vector<std::optional<EncodableValue>> given(form->fields.size());
    if (!ParseItems('}', [&] {
          cursor_.SkipSpace();
          const size_t field_start = cursor_.position();
          const std::string field_name = ParseWord();
          auto field = std::find_if(form->fields.begin(), form->fields.end(),
                                    [&field_name](const RecordForm::Field& candidate) {
                                      return candidate.name == field_name;
                                    });
          if (field == form->fields.end()) {
            cursor_.MoveTo(field_start);
            return cursor_.Fail("unknown field '" + field_name + "' of " + name);
          }
          std::optional<EncodableValue>& slot = given[field - form->fields.begin()];
          if (slot.has_value()) {
            cursor_.MoveTo(field_start);
            return cursor_.Fail("repeated field '" + field_name + "'");
          }
          EncodableValue field_value;
          if (!cursor_.Expect(':') || !ParseValue(&field_value, depth + 1)) return false;
          slot = std::move(field_value);
          return true;
        })) {
      return false;
    }
    EncodableList list;
    for (size_t i = 0; i < form->fields.size(); ++i) {
      if (!given[i].has_value()) given[i] = form->fields[i].default_value;
      if (!given[i].has_value()) {
        cursor_.MoveTo(record_start);
        return cursor_.Fail("missing field '" + form->fields[i].name + "' of " + name);
      }
      list.push_back(std::move(*given[i]));
    }
    try {
      *value = form->from_list(list);
    } catch (const std::exception&) {
      cursor_.MoveTo(record_start);
      return cursor_.Fail("a field of " + name + " has the wrong kind");
    }
    return true;
  }

  // Items separated by commas up to `close`, each read by `item`.
  template <typename Item>
  bool ParseItems(char close, Item item) {
    cursor_.SkipSpace();
    if (cursor_.Peek() == close) {
      cursor_.Advance();
      return true;
    }
    while (true) {
      if (!item()) return false;
      cursor_.SkipSpace();
      if (cursor_.Peek() == close) {
        cursor_.Advance();
        return true;
      }
      if (!cursor_.Expect(',')) return false;
    }
  }

  template <typename Number>
  bool ParseNumber(Number* number) {
    cursor_.SkipSpace();
    const std::string_view rest = cursor_.Rest();
    const char* first = rest.data();
    const char* last = rest.data() + rest.size();
    std::from_chars_result result;
    if constexpr (std::is_same_v<Number, uint8_t>) {
      unsigned wide = 0;
      result = std::from_chars(first, last, wide);
      if (result.ec == std::errc() && wide > 0xFF) result.ec = std::errc::result_out_of_range;
      *number = static_cast<uint8_t>(wide);
    } else if constexpr (std::is_floating_point_v<Number>) {
      result = std::from_chars(first, last, *number, std::chars_format::general);
    } else {
      result = std::from_chars(first, last, *number);
    }
    if (result.ec == std::errc::result_out_of_range) return cursor_.Fail("number out of range");
    if (result.ec != std::errc()) return cursor_.Fail("expected a number");
    cursor_.Advance(static_cast<size_t>(result.ptr - first));
    return true;
  }

  // A string in the text form's quotes; besides the common escapes, \xHH.
  bool ParseString(std::string* text) {
    return cursor_.ReadString(text, [this](std::string* out) {
      // A backslash that ends the text: the string is unterminated, which ReadString reports.
      if (cursor_.AtEnd()) return true;
      if (cursor_.Peek() != 'x') return cursor_.Fail("unknown escape");
      cursor_.Advance();
      unsigned byte = 0;
      if (!ReadHexDigits(cursor_.Rest(), 2, &byte)) {
        return cursor_.Fail("expected two hex digits after \\x");
      }
      cursor_.Advance(2);
      out->push_back(static_cast<char>(byte));
      return true;
    });
  }

  std::string ParseWord() {
    const size_t start = cursor_.position();
    while (std::isalnum(static_cast<unsigned char>(cursor_.Peek())) || cursor_.Peek() == '_') {
      cursor_.Advance();
    }
    return cursor_.Since(start);
  }

  TextCursor cursor_;
  const RecordForms& records_;
};

}  // namespace

bool Parse(const std::string& text, EncodableValue* value, std::string* error,
           const RecordForms& records) {
  return Parser(text, records).ParseWhole(value, error);
}

}  // namespace codec_text
