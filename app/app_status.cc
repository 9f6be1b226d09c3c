#include "app/app_status.h"

#include <tavrolin_app_module.h>

#include "app/core_reply.h"
#include "codec_text/masked_api_key.h"
#include "firebase_core_plugin/messages/core_firebase_options.h"
#include "firebase_core_plugin/messages/core_initialize_response.h"

namespace sample_app {
namespace {

using firebase_core_windows::CoreInitializeResponse;

constexpr char kTitle[] = "Tavrolin sample application";
constexpr char kIndent[] = "    ";

// What a user can do about an error of that code.
std::string AdviceFor(const std::string& code, const RunFiles& files) {
  if (code == "invalid-options") {
    return "What to do: put your Firebase project's google-services.json into " +
           files.config_folder +
           ", or start Tavrolin with --config-dir naming the folder that holds it, or give "
           "--api-key, --app-id and --project-id.";
  }
  if (code == "bad-argument") return "What to do: correct the command line; --help lists it.";
  if (code == "no-reply") {
    return "What to do: check the channel's name; no plugin of this build listens on it.";
  }
  return "What to do: see the log file for what happened before, and report the error with it.";
}

std::string OptionsText(const firebase_core_windows::CoreFirebaseOptions& options) {
  const std::pair<const char*, const std::string*> fields[] = {
      {"app ID ", &options.app_id()},
      {"messaging sender ID ", &options.messaging_sender_id()},
      {"storage bucket ", options.storage_bucket()},
      {"database URL ", options.database_url()},
  };
  std::string text = "API key " + codec_text::MaskedApiKey(options.api_key());
  for (const auto& [label, value] : fields) {
    if (value != nullptr && !value->empty()) text += std::string(", ") + label + *value;
  }
  return text;
}

// The result points into `value`, so it is valid only as long as that value lives unchanged.
const CoreInitializeResponse* AsResponse(const flutter::EncodableValue& value) {
  const auto* custom = std::get_if<flutter::CustomEncodableValue>(&value);
  return custom == nullptr ? nullptr : custom->GetIf<CoreInitializeResponse>();
}

// The app records in a reply's result: one record, or a list of nothing else.
std::optional<std::vector<const CoreInitializeResponse*>> ResponsesIn(
    const flutter::EncodableValue& result) {
  if (const CoreInitializeResponse* one = AsResponse(result)) {
    return std::vector<const CoreInitializeResponse*>{one};
  }
  const auto* list = std::get_if<flutter::EncodableList>(&result);
  if (list == nullptr) return std::nullopt;
  // An empty list yields an empty vector, not nullopt, so a reply that lists no apps clears the
  // ones known before.
  std::vector<const CoreInitializeResponse*> responses;
  for (const flutter::EncodableValue& element : *list) {
    const CoreInitializeResponse* response = AsResponse(element);
    // One foreign element rejects the whole list, so the app list is never replaced by a part of a
    // reply.
    if (response == nullptr) return std::nullopt;
    responses.push_back(response);
  }
  return responses;
}

// UTF-8 continuation bytes have 10 as their top two bits. In "é", 0xC3 & 0xC0 is 0xC0, a start,
// while 0xA9 & 0xC0 is 0x80, a continuation.
bool StartsUtf8Sequence(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

}  // namespace

void AppStatus::AddReply(const std::string& channel, const uint8_t* reply, size_t size) {
  const CoreReply read = ReadCoreReply(reply, size);
  if (read.kind == CoreReply::Kind::kNone) {
    AddError("no-reply", "nothing handles " + channel);
  } else if (read.kind == CoreReply::Kind::kError) {
    AddError(read.code, read.message);
  } else if (read.kind == CoreReply::Kind::kResult) {
    if (auto responses = ResponsesIn(read.result)) {
      apps_.clear();
      for (const CoreInitializeResponse* response : *responses) {
        apps_.push_back(App{std::string(response->name()), response->options().project_id(),
                            OptionsText(response->options())});
      }
    }
  }
}

void AppStatus::AddError(const std::string& code, const std::string& message) {
  errors_.push_back(Error{code, message});
}

std::vector<std::string> AppStatus::Lines() const {
  std::vector<std::string> texts = {kTitle, ""};
  if (!errors_.empty()) {
    for (const Error& error : errors_)
      texts.push_back("Error " + error.code + ": " + error.message);
  } else {
    texts.push_back("Firebase apps: " + std::to_string(apps_.size()));
    for (const App& app : apps_) {
      texts.push_back("App " + app.name + ", project " + app.project_id);
      if (files_) texts.push_back("Options: " + app.options);
    }
  }
  for (std::string& text : RunFileTexts()) texts.push_back(std::move(text));
  std::vector<std::string> lines;
  for (const std::string& text : texts) {
    for (std::string& line : WrapText(text, kLineWidth, kIndent)) lines.push_back(std::move(line));
  }
  constexpr size_t kMaxLines = TAVROLIN_APP_FRAME_MAX_LINES;
  if (lines.size() > kMaxLines) {
    const size_t cut = lines.size() - (kMaxLines - 1);
    lines.resize(kMaxLines - 1);
    lines.push_back("... " + std::to_string(cut) + " more lines");
  }
  return lines;
}

std::vector<std::string> AppStatus::RunFileTexts() const {
  if (!files_) return {};
  std::vector<std::string> texts = {""};
  if (!errors_.empty()) {
    for (const Error& error : errors_) texts.push_back(AdviceFor(error.code, *files_));
  } else if (files_->config_file.empty()) {
    texts.push_back("Configuration file: none read (the options were given)");
  } else {
    texts.push_back("Configuration file: " + files_->config_file);
  }
  if (errors_.empty()) {
    texts.push_back("Heartbeat files: " + files_->heartbeat_folder +
                    " (heartbeats-<package name><app name>, one per app)");
  }
  texts.push_back("Log file: " + (files_->log_file.empty()
                                      ? std::string("none (turned off, or it could not be opened)")
                                      : files_->log_file));
  texts.push_back("");
  texts.push_back("Close the window to end Tavrolin.");
  return texts;
}

std::vector<std::string> WrapText(const std::string& text, size_t width,
                                  const std::string& indent) {
  static_assert(AppStatus::kLineWidth <= TAVROLIN_APP_FRAME_MAX_LINE_BYTES, "lines fit a frame");
  std::vector<std::string> lines;
  size_t start = 0;
  // Each pass moves `start` on by at least one byte, which is what ends the loop. `next` differs
  // from `end` only when a space is dropped.
  do {
    const std::string prefix = lines.empty() ? "" : indent;
    // At least 1, even when the indent fills the width: a room of 0 could leave `start` where it
    // is for good.
    const size_t room = width > prefix.size() ? width - prefix.size() : 1;
    size_t end = text.size();
    size_t next = end;
    if (text.size() - start > room) {
      // Searches from one byte past the room, since a space there is dropped anyway: "one two
      // three" at width 7 finds the space at index 7 and keeps "one two".
      const size_t space = text.rfind(' ', start + room);
      if (space != std::string::npos && space > start) {
        end = space;
        next = space + 1;
      } else {
        // No usable space, so the word itself is cut. With "é" at bytes 2 and 3 and a room of 3,
        // `end` lands on its second byte and moves back to 2.
        end = start + room;
        while (end > start && !StartsUtf8Sequence(text[end])) --end;
        // A sequence wider than the room goes whole.
        if (end == start) end = start + room;
        while (end < text.size() && !StartsUtf8Sequence(text[end])) ++end;
        next = end;
      }
    }
    lines.push_back(prefix + text.substr(start, end - start));
    start = next;
  } while (start < text.size());
  return lines;
}

}  // namespace sample_app
