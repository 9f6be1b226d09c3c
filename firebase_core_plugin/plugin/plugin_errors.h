// The two errors the core plugin itself reports to the application's code.
//
// Plain functions: any thread; the invalid-options text resolves relative configuration file
// paths against the current folder, so build it right after the failed creation.
#ifndef FIREBASE_CORE_PLUGIN_PLUGIN_PLUGIN_ERRORS_H_
#define FIREBASE_CORE_PLUGIN_PLUGIN_PLUGIN_ERRORS_H_

#include <string>

#include "firebase_app/app/config_file.h"
#include "firebase_core_plugin/channels/flutter_error.h"

namespace firebase_core_windows {

// Code "invalid-options": no app `app_name` was created because required options stayed empty.
// The message names the app (quoted, escaped as firebase::QuotedText does), each required option
// still empty in `completion.options` (by its record field name) and every configuration file
// looked for, by absolute path, with why it gave nothing. No details.
FlutterError InvalidOptionsError(const std::string& app_name,
                                 const firebase::OptionsCompletion& completion);

// Code "options-resource-unavailable": this platform holds no options resource. No details.
FlutterError OptionsResourceUnavailableError();

}  // namespace firebase_core_windows

#endif  // FIREBASE_CORE_PLUGIN_PLUGIN_PLUGIN_ERRORS_H_
