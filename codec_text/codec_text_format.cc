#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "codec_text/codec_text.h"

namespace codec_text {

namespace {

using flutter::CustomEncodableValue;
using flutter::EncodableList;
using flutter::EncodableMap;
using flutter::EncodableValue;

template <typename Number>
std::string NumberText(Number number) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof(text), number);
  return std::string(text, result.ptr);
}

void AppendString(const std::string& text, std::string* out) {
  out->push_back('"');
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        *out += "\\\"";
        break;
      case '\\':
        *out += "\\\\";
        break;
      case '\n':
        *out += "\\n";
        break;
      case '\r':
        *out += "\\r";
        break;
      case '\t':
        *out += "\\t";
        break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          char escape[5];
          std::snprintf(escape, sizeof(escape), "\\x%02x", byte);
          *out += escape;
        } else {
          out->push_back(c);
        }
    }
  }
  out->push_back('"');
}

template <typename Number>
void AppendTypedList(const char* kind, const std::vector<Number>& list, std::string* out) {
  *out += kind;
  out->push_back('[');
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0) *out += ", ";
    // uint8_t would print as a character; widen it.
    if constexpr (sizeof(Number) == 1) {
      *out += NumberText(static_cast<unsigned>(list[i]));
    } else {
      *out += NumberText(list[i]);
    }
  }
  out->push_back(']');
}

class Formatter {
 public:
  Formatter(std::string* out, const RecordForms& records) : out_(out), records_(records) {}

  void operator()(const std::monostate&) const { *out_ += "null"; }
  void operator()(const bool& value) const { *out_ += value ? "true" : "false"; }
  void operator()(const int32_t& value) const { Call("int32", NumberText(value)); }
  void operator()(const int64_t& value) const { Call("int64", NumberText(value)); }
  void operator()(const double& value) const { Call("double", NumberText(value)); }
  void operator()(const std::string& value) const { AppendString(value, out_); }
  void operator()(const std::vector<uint8_t>& value) const {
    AppendTypedList("uint8", value, out_);
  }
  void operator()(const std::vector<int32_t>& value) const {
    AppendTypedList("int32", value, out_);
  }
  void operator()(const std::vector<int64_t>& value) const {
    AppendTypedList("int64", value, out_);
  }
  void operator()(const std::vector<double>& value) const {
    AppendTypedList("double", value, out_);
  }
  void operator()(const std::vector<float>& value) const {
    AppendTypedList("float32", value, out_);
  }
  void operator()(const EncodableList& list) const {
    out_->push_back('[');
    for (size_t i = 0; i < list.size(); ++i) {
      if (i > 0) *out_ += ", ";
      Append(list[i]);
    }
    out_->push_back(']');
  }
  void operator()(const EncodableMap& map) const {
    out_->push_back('{');
    bool first = true;
    for (const auto& [key, value] : map) {
      if (!first) *out_ += ", ";
      first = false;
      Append(key);
      *out_ += ": ";
      Append(value);
    }
    out_->push_back('}');
  }
  void operator()(const CustomEncodableValue& value) const {
    for (const RecordForm& form : records_) {
      std::optional<EncodableList> list = form.to_list(value);
      if (list.has_value()) {
        AppendRecord(form, *list);
        return;
      }
    }
    Call("custom", value.type().name());
  }

  void Append(const EncodableValue& value) const {
    std::visit(*this, static_cast<const EncodableValue::Variant&>(value));
  }

 private:
  void AppendRecord(const RecordForm& form, const EncodableList& list) const {
    *out_ += form.name;
    out_->push_back('{');
    bool first = true;
    for (size_t i = 0; i < form.fields.size() && i < list.size(); ++i) {
      const RecordForm::Field& field = form.fields[i];
      if (field.default_value.has_value() && *field.default_value == list[i]) continue;
      if (!first) *out_ += ", ";
      first = false;
      *out_ += field.name;
      *out_ += ": ";
      Append(list[i]);
    }
    out_->push_back('}');
  }

  void Call(const char* kind, const std::string& argument) const {
    *out_ += kind;
    out_->push_back('(');
    *out_ += argument;
    out_->push_back(')');
  }

  std::string* out_;
  const RecordForms& records_;
};

}  // namespace

std::string Format(const EncodableValue& value, const RecordForms& records) {
  std::string out;
  Formatter(&out, records).Append(value);
  return out;
}

}  // namespace codec_text
