/*
 * Answers every message on a substitute's channel with one fixed error reply, so a caller gets an
 * error envelope instead of silence. Registration hands the object to the registrar's wrapper; its
 * constructor installs the handler and its destructor removes it.
 */
#include "plugins/substitute_plugin.h"

#include <memory>

#include "client_wrapper/codec/error_envelope.h"
#include "client_wrapper/objects/plugin_registrar_manager.h"

namespace plugins {

// Objects now alive: a plain int without a lock, so construction and destruction belong on one
// thread.
int SubstitutePlugin::live_count_ = 0;

// For example, "FooPlugin" gives "tavrolin.plugins/FooPlugin".
std::string SubstituteChannelName(const std::string& registrar_name) {
  return "tavrolin.plugins/" + registrar_name;
}

std::vector<uint8_t> SubstituteReply(const std::string& registrar_name) {
  return flutter::EncodeErrorEnvelope("unavailable",
                                      registrar_name + " is not available in this build");
}

SubstitutePlugin::SubstitutePlugin(flutter::BinaryMessenger* messenger,
                                   const std::string& registrar_name)
    : messenger_(messenger), channel_(SubstituteChannelName(registrar_name)) {
  ++live_count_;
  // The reply is encoded once, here, and the handler owns the bytes; it captures neither `this`
  // nor the name.
  messenger_->SetMessageHandler(channel_, [reply_bytes = SubstituteReply(registrar_name)](
                                              const uint8_t* /*message*/, size_t /*message_size*/,
                                              const flutter::BinaryReply& reply) {
    reply(reply_bytes.data(), reply_bytes.size());
  });
}

SubstitutePlugin::~SubstitutePlugin() {
  // Uses the messenger again, so it must outlive this object.
  messenger_->SetMessageHandler(channel_, nullptr);
  --live_count_;
}

// `registrar_name` must not be null, as it becomes a std::string.
void RegisterSubstitutePlugin(FlutterDesktopPluginRegistrarRef registrar,
                              const char* registrar_name) {
  flutter::PluginRegistrarWindows* registrar_object =
      flutter::PluginRegistrarManager::GetInstance().GetRegistrar(registrar);
  registrar_object->AddPlugin(
      std::make_unique<SubstitutePlugin>(registrar_object->GetMessenger(), registrar_name));
}

}  // namespace plugins
