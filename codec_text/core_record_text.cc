/*
 * Supplies the record forms that let the text codec print and read the Firebase core messages by
 * field name. Each form joins a list of field names and defaults to the message class's own list
 * conversions, and the whole set is built once and shared.
 */
#include "codec_text/core_record_text.h"

#include <optional>
#include <string>

#include "firebase_core_plugin/messages/core_firebase_options.h"
#include "firebase_core_plugin/messages/core_initialize_response.h"

namespace codec_text {
namespace {

using firebase_core_windows::CoreFirebaseOptions;
using firebase_core_windows::CoreInitializeResponse;
using flutter::CustomEncodableValue;
using flutter::EncodableList;
using flutter::EncodableValue;

// The form of a record type whose class offers ToEncodableList and FromEncodableList.
template <typename Record>
RecordForm FormOf(std::string name, std::vector<RecordForm::Field> fields) {
  RecordForm form;
  form.name = std::move(name);
  form.fields = std::move(fields);
  form.to_list = [](const CustomEncodableValue& value) -> std::optional<EncodableList> {
    const Record* record = value.GetIf<Record>();
    if (record == nullptr) return std::nullopt;
    return record->ToEncodableList();
  };
  // Nothing is caught here: an exception from `FromEncodableList` has to reach the parser, which
  // reports it as a field of the wrong kind.
  form.from_list = [](const EncodableList& list) {
    return EncodableValue(CustomEncodableValue(Record::FromEncodableList(list)));
  };
  return form;
}

RecordForm::Field Required(const char* name) { return {name, std::nullopt}; }
// The default is a value even when it is null, unlike the empty optional in `Required`.
RecordForm::Field Optional(const char* name, EncodableValue absent = EncodableValue()) {
  return {name, std::move(absent)};
}

// Names are matched to list elements by position alone, so their order must be that of each
// class's `ToEncodableList`. `plugin_constants` defaults to an empty map, so a null there is
// printed.
RecordForms MakeCoreRecordForms() {
  return {
      FormOf<CoreFirebaseOptions>(
          "CoreFirebaseOptions",
          {Required("api_key"), Required("app_id"), Required("messaging_sender_id"),
           Required("project_id"), Optional("extra_option_4"), Optional("database_url"),
           Optional("storage_bucket"), Optional("extra_option_7"), Optional("tracking_id"),
           Optional("extra_option_9"), Optional("extra_option_10"), Optional("extra_option_11"),
           Optional("extra_option_12"), Optional("extra_option_13")}),
      FormOf<CoreInitializeResponse>(
          "CoreInitializeResponse",
          {Required("name"), Required("options"), Optional("is_automatic_data_collection_enabled"),
           Optional("plugin_constants", EncodableValue(flutter::EncodableMap{}))}),
  };
}

}  // namespace

const RecordForms& CoreRecordForms() {
  // Destroyed at exit, or when the module holding it is unloaded.
  static const RecordForms forms = MakeCoreRecordForms();
  return forms;
}

}  // namespace codec_text
