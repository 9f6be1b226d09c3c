/*
 * Collects trace entries as JSON text and splices them into the page template. Each Add method
 * appends an item to its own array body, in call order, and Html wraps the bodies in one object
 * and puts it where the template's mark stands. Html changes no state, so it can be called again
 * after more additions.
 */
#include "tools/trace_inspector/trace_html.h"

#include "client_wrapper/codec/error_envelope.h"
#include "codec_text/message_text.h"
#include "tools/trace_inspector/json_text.h"

namespace trace_inspector {
namespace {

constexpr char kDataMark[] = "/*TRACE_DATA*/null";

// Appends `item` to the JSON array body `array`, comma-separated.
void AppendItem(const std::string& item, std::string* array) {
  if (!array->empty()) array->push_back(',');
  *array += item;
}

}  // namespace

void TracePage::AddMessage(const codec_text::TracedMessage& message) {
  // The size is read before the insertion, so a new channel gets the next number, which is also
  // its position in channels_json_; a known channel keeps its own.
  auto [it, inserted] = channel_index_.emplace(message.channel, channel_index_.size());
  if (inserted) {
    std::string name;
    AppendJsonString(message.channel, &name);
    AppendItem(name, &channels_json_);
  }
  // [send_us, answer_us or -1, channel, to_app (0/1), size, reply size or -1, text, reply text,
  //  error reply (0/1)]
  const bool answered = message.reply.has_value();
  // An empty reply has size 0, so -1 is left to mean no reply. The cast keeps the size signed;
  // with size_t the -1 would print as a huge number.
  std::string item =
      "[" + std::to_string(message.time_us) + "," +
      std::to_string(answered ? message.reply_time_us : -1) + "," + std::to_string(it->second) +
      "," + (message.direction == "to_app" ? "1" : "0") + "," +
      std::to_string(message.message.size()) + "," +
      std::to_string(answered ? static_cast<int64_t>(message.reply->size()) : -1) + ",";
  AppendJsonString(codec_text::MessageText(message.message.data(), message.message.size()), &item);
  item.push_back(',');
  if (answered) {
    AppendJsonString(codec_text::MessageText(message.reply->data(), message.reply->size()), &item);
  } else {
    item += "null";
  }
  // `answered` comes first because the reply may be dereferenced only when there is one.
  item += answered && flutter::StartsAsErrorEnvelope(*message.reply) ? ",1]" : ",0]";
  AppendItem(item, &exchanges_json_);
}

void TracePage::AddRegistrar(const codec_text::TracedRegistrar& registrar) {
  std::string item = "[" + std::to_string(registrar.time_us) + ",";
  AppendJsonString(registrar.registrar, &item);
  item.push_back(',');
  AppendJsonString(registrar.event, &item);
  item.push_back(']');
  AppendItem(item, &registrars_json_);
}

void TracePage::AddStartupStep(const codec_text::TracedStartupStep& step) {
  std::string item =
      "[" + std::to_string(step.time_us) + "," + std::to_string(step.duration_us) + ",";
  AppendJsonString(step.step, &item);
  item.push_back(']');
  AppendItem(item, &startup_steps_json_);
}

std::string TracePage::Html(const std::string& source, const std::string& stats_json) const {
  std::string data = "{\"source\":";
  AppendJsonString(source, &data);
  // `stats_json` goes in unescaped, so it must already be valid JSON.
  data += ",\"channels\":[" + channels_json_ + "],\"exchanges\":[" + exchanges_json_ +
          "],\"registrars\":[" + registrars_json_ + "],\"startup_steps\":[" + startup_steps_json_ +
          "],\"stats\":" + stats_json + "}";
  std::string page = kTracePageTemplate;
  // The length leaves out the mark's closing zero. The template must hold the mark: otherwise find
  // gives npos and replace throws.
  page.replace(page.find(kDataMark), sizeof(kDataMark) - 1, data);
  return page;
}

}  // namespace trace_inspector
