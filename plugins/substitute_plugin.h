// SubstitutePlugin: the plugin object that every substitute plugin library registers in place of
// a third-party plugin this build does not carry.
//
// It answers every message on "tavrolin.plugins/<registrar name>" with the error envelope
// ["unavailable", "<registrar name> is not available in this build", null], encoded with the
// standard codec, without reading the message and without logging. The registrar that the plugin
// is added to owns it and destroys it when the engine destroys that registrar; the destructor
// removes the channel's handler.
//
// Platform thread only, like the registrar and messenger it uses; no lock is taken.
#ifndef PLUGINS_SUBSTITUTE_PLUGIN_H_
#define PLUGINS_SUBSTITUTE_PLUGIN_H_

#include <flutter_plugin_registrar.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client_wrapper/objects/binary_messenger.h"
#include "client_wrapper/objects/plugin_registrar.h"

namespace plugins {

// "tavrolin.plugins/" followed by `registrar_name`.
std::string SubstituteChannelName(const std::string& registrar_name);

// The encoded error envelope a substitute registered as `registrar_name` answers with.
std::vector<uint8_t> SubstituteReply(const std::string& registrar_name);

class SubstitutePlugin : public flutter::Plugin {
 public:
  // Sets the handler of the plugin's channel on `messenger`, which must outlive the plugin.
  SubstitutePlugin(flutter::BinaryMessenger* messenger, const std::string& registrar_name);
  ~SubstitutePlugin() override;

  // Plugins of this library alive now; lets tests see creation and destruction.
  static int live_count() { return live_count_; }

 private:
  static int live_count_;

  flutter::BinaryMessenger* const messenger_;
  const std::string channel_;
};

// Creates a SubstitutePlugin on the messenger of `registrar`'s registrar object and hands it to
// that object, which owns it from then on. Takes a C string so that a library's own source
// instantiates no standard-library template, which would be exported beside its function.
void RegisterSubstitutePlugin(FlutterDesktopPluginRegistrarRef registrar,
                              const char* registrar_name);

}  // namespace plugins

#endif  // PLUGINS_SUBSTITUTE_PLUGIN_H_
