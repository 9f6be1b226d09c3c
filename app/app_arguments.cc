#include "app/app_arguments.h"

#include <cctype>
#include <utility>

#include "client_wrapper/codec/encodable_value.h"
#include "codec_text/hex_digits.h"
#include "codec_text/masked_api_key.h"
#include "codec_text/message_text.h"
#include "firebase_core_plugin/messages/channel_names.h"
#include "firebase_core_plugin/messages/core_firebase_options.h"
#include "firebase_core_plugin/messages/pigeon_internal_codec_serializer.h"

namespace sample_app {
namespace {

using firebase_core_windows::CoreFirebaseOptions;
using firebase_core_windows::kInitializeAppChannel;
using firebase_core_windows::kInitializeCoreChannel;

// The default app's name as the app core knows it; the plugin passes names through unchanged.
constexpr char kDefaultAppName[] = "__FIRAPP_DEFAULT";

bool IsHelpRequest(const std::string& argument) {
  return argument == "--help" || argument == "-h" || argument == "/?";
}

// Options that take one text value, kept as given.
struct TextFlag {
  const char* flag;
  std::string AppArguments::*field;
};

const TextFlag kTextFlags[] = {
    {"--config-dir", &AppArguments::config_dir},
    {"--log-file", &AppArguments::log_file},
    {"--heartbeat-folder", &AppArguments::heartbeat_folder},
};

// Pairs a flag with a captureless lambda, which converts to a plain function pointer. A further
// option with one string value needs only a row in the table, besides its mention in kUsage and
// the help text.
struct OptionFlag {
  const char* flag;
  void (*set)(CoreFirebaseOptions* options, const std::string& value);
};

const OptionFlag kOptionFlags[] = {
    {"--api-key", [](CoreFirebaseOptions* o, const std::string& v) { o->set_api_key(v); }},
    {"--app-id", [](CoreFirebaseOptions* o, const std::string& v) { o->set_app_id(v); }},
    {"--project-id", [](CoreFirebaseOptions* o, const std::string& v) { o->set_project_id(v); }},
    {"--messaging-sender-id",
     [](CoreFirebaseOptions* o, const std::string& v) { o->set_messaging_sender_id(v); }},
    {"--database-url",
     [](CoreFirebaseOptions* o, const std::string& v) { o->set_database_url(v); }},
    {"--storage-bucket",
     [](CoreFirebaseOptions* o, const std::string& v) { o->set_storage_bucket(v); }},
};

OutgoingMessage Encoded(const char* channel, const flutter::EncodableValue& value) {
  return {channel, *firebase_core_windows::PluginChannelCodec().EncodeMessage(value)};
}

// The second initializeCore has to come last: AppStatus keeps the records of the latest reply that
// holds them, and otherwise the single record from initializeApp would be what stays on show.
std::vector<OutgoingMessage> StartUpSequence(const CoreFirebaseOptions& options) {
  const flutter::EncodableValue initialize_app(
      flutter::EncodableList{flutter::EncodableValue(kDefaultAppName),
                             flutter::EncodableValue(flutter::CustomEncodableValue(options))});
  return {Encoded(kInitializeCoreChannel, flutter::EncodableValue()),
          Encoded(kInitializeAppChannel, initialize_app),
          Encoded(kInitializeCoreChannel, flutter::EncodableValue())};
}

// Whitespace is dropped wherever it stands, even inside a pair: "0c 01 00" becomes "0c0100", and
// "0 c" reads the same as "0c".
bool ParseHex(const std::string& text, std::vector<uint8_t>* bytes) {
  std::string digits;
  for (char c : text) {
    // The cast is needed because isspace is undefined for negative values other than EOF, which a
    // signed char can hold.
    if (!std::isspace(static_cast<unsigned char>(c))) digits.push_back(c);
  }
  return codec_text::BytesFromHex(digits, bytes);
}

}  // namespace

std::vector<std::string> UsageLines() {
  return {
      "usage: tavrolin [--help] [--version] [--config-dir DIR] [--api-key K]",
      "                [--app-id A] [--project-id P] [--messaging-sender-id S]",
      "                [--database-url U]",
      "                [--storage-bucket B] [--send CHANNEL VALUE]...",
      "                [--send-hex CHANNEL HEX]... [--stay | --close]",
  };
}

bool ParseAppArguments(const std::vector<std::string>& arguments, AppArguments* parsed,
                       std::string* error) {
  CoreFirebaseOptions options("", "", "", "");
  bool sends_given = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const size_t left = arguments.size() - i - 1;
    if (IsHelpRequest(argument) || argument == "--version") {
      parsed->request =
          IsHelpRequest(argument) ? AppArguments::Request::kHelp : AppArguments::Request::kVersion;
      return true;
    } else if (argument == "--stay") {
      parsed->window = AppArguments::Window::kStay;
    } else if (argument == "--close") {
      parsed->window = AppArguments::Window::kClose;
    } else if (argument == "--desktop-start") {
      parsed->desktop_start = true;
    } else if (argument == "--send" || argument == "--send-hex") {
      if (left < 2) {
        *error = argument + " needs a channel and a value";
        return false;
      }
      OutgoingMessage message{arguments[i + 1], {}};
      const std::string& value = arguments[i + 2];
      if (argument == "--send") {
        std::string parse_error;
        if (!codec_text::MessageFromText(value, &message.bytes, &parse_error)) {
          *error = "--send " + message.channel + ": " + parse_error;
          return false;
        }
      } else if (!ParseHex(value, &message.bytes)) {
        *error = "--send-hex " + message.channel + ": not hex digit pairs: " + value;
        return false;
      }
      parsed->messages.push_back(std::move(message));
      sends_given = true;
      i += 2;
    } else {
      const OptionFlag* option = nullptr;
      for (const OptionFlag& candidate : kOptionFlags) {
        if (argument == candidate.flag) option = &candidate;
      }
      const TextFlag* text = nullptr;
      for (const TextFlag& candidate : kTextFlags) {
        if (argument == candidate.flag) text = &candidate;
      }
      if (option == nullptr && text == nullptr) {
        *error = "unknown argument " + codec_text::WithJoinedApiKeyMasked(argument);
        return false;
      }
      if (left < 1) {
        *error = argument + " needs a value";
        return false;
      }
      if (option != nullptr) {
        option->set(&options, arguments[++i]);
      } else {
        parsed->*(text->field) = arguments[++i];
      }
    }
  }
  if (!sends_given) parsed->messages = StartUpSequence(options);
  parsed->required_options_given =
      !options.api_key().empty() && !options.app_id().empty() && !options.project_id().empty();
  return true;
}

}  // namespace sample_app
