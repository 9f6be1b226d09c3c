// The application module of the message memory benchmark. Asked on "bench.start" with a 32-bit
// name size, a channel name ending in a NUL byte and the bytes of the message's second element,
// it builds the message [name, second element], the name being that many letters 'a', sends it
// on the channel and frees it at once, as the sender hands it over. When the reply comes it
// sends its size (64 bits, native byte order) on "bench.done".
//
// Everything runs on the engine's UI thread, so the module keeps its state without a lock.

#include <tavrolin_app_module.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

const TavrolinAppEngineApi* g_api = nullptr;

// The standard codec's size prefix.
void AppendSize(uint32_t size, std::vector<uint8_t>* out) {
  if (size < 254) {
    out->push_back(static_cast<uint8_t>(size));
  } else if (size <= 0xffff) {
    out->push_back(254);
    out->push_back(static_cast<uint8_t>(size));
    out->push_back(static_cast<uint8_t>(size >> 8));
  } else {
    out->push_back(255);
    for (int shift = 0; shift < 32; shift += 8) out->push_back(static_cast<uint8_t>(size >> shift));
  }
}

void OnReply(const uint8_t* /*reply*/, size_t reply_size, void* /*user_data*/) {
  const uint64_t size = reply_size;
  g_api->send(g_api->engine, "bench.done", reinterpret_cast<const uint8_t*>(&size), sizeof(size),
              nullptr, nullptr);
}

void HandleStart(const char* /*channel*/, const uint8_t* message, size_t message_size,
                 TavrolinAppResponse* response, void* /*user_data*/) {
  g_api->respond(g_api->engine, response, nullptr, 0);
  uint32_t name_size = 0;
  const void* end = message_size > sizeof(name_size)
                        ? std::memchr(message + sizeof(name_size), 0, message_size - 4)
                        : nullptr;
  if (end == nullptr) return;
  std::memcpy(&name_size, message, sizeof(name_size));
  const std::string channel(reinterpret_cast<const char*>(message) + sizeof(name_size));
  const uint8_t* second = static_cast<const uint8_t*>(end) + 1;
  std::vector<uint8_t> built = {0x0c, 0x02, 0x07};  // A list of two; a string.
  built.reserve(built.size() + 5 + name_size +
                static_cast<size_t>(message + message_size - second));
  AppendSize(name_size, &built);
  built.resize(built.size() + name_size, 'a');
  built.insert(built.end(), second, message + message_size);
  g_api->send(g_api->engine, channel.c_str(), built.data(), built.size(), OnReply, nullptr);
}

}  // namespace

extern "C" TAVROLIN_APP_EXPORT void TavrolinAppMain(const TavrolinAppEngineApi* api, int /*argc*/,
                                                    const char* const* /*argv*/) {
  g_api = api;
  api->set_message_handler(api->engine, "bench.start", HandleStart, nullptr);
}
