// The text forms of the Firebase core plugin's channel records, for codec_text:
//
//   CoreFirebaseOptions{api_key: "k", app_id: "a", messaging_sender_id: "", project_id: "p",
//                       database_url: "https://..."}
//   CoreInitializeResponse{name: "x", options: CoreFirebaseOptions{...}, plugin_constants: {}}
//
// Field names and order are the records' own. The required fields always print and must be
// given; the optional ones print only when present (is_automatic_data_collection_enabled and
// the optional strings when not null, plugin_constants when not empty) and default to absent.
// Decode and encode with firebase_core_windows::PluginChannelCodec() so that the records travel
// under their tags. The forms are made on first use and destroyed at exit; any thread.
#ifndef CODEC_TEXT_CORE_RECORD_TEXT_H_
#define CODEC_TEXT_CORE_RECORD_TEXT_H_

#include "codec_text/codec_text.h"

namespace codec_text {

const RecordForms& CoreRecordForms();

}  // namespace codec_text

#endif  // CODEC_TEXT_CORE_RECORD_TEXT_H_
