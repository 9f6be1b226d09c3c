/*
 * Builds the record as a tree of Variants that is printed as JSON in one go, then compresses that
 * text into a buffer sized beforehand and encodes the result. Nothing is logged: a failure and an
 * oversized payload both come back as an empty string.
 */
#include "firebase_app/heartbeat/heartbeat_payload.h"

#include <cstdint>
#include <map>
#include <vector>

#include "firebase_app/encoding/base64.h"
#include "firebase_app/encoding/variant.h"
#include "firebase_app/encoding/variant_to_json.h"
#include "firebase_app/encoding/zlib_wrapper.h"

namespace firebase {
namespace heartbeat {

std::string BuildPayloadJson(const StoredHeartbeats& record) {
  std::vector<Variant> heartbeats;
  for (const auto& [agent, dates] : record.agents) {
    std::vector<Variant> date_list(dates.begin(), dates.end());
    std::map<Variant, Variant> entry;
    entry.emplace(Variant("agent"), Variant(agent));
    entry.emplace(Variant("dates"), Variant(std::move(date_list)));
    heartbeats.emplace_back(std::move(entry));
  }
  std::map<Variant, Variant> payload;
  payload.emplace(Variant("heartbeats"), Variant(std::move(heartbeats)));
  payload.emplace(Variant("version"), Variant("2"));
  return VariantToJson(Variant(std::move(payload)));
}

std::string CompressAndEncode(const std::string& json) {
  ZLib zlib;
  zlib.SetGzipFraming();
  const uint32_t length = static_cast<uint32_t>(json.size());
  // Leaves room for input that does not shrink: 1000 bytes of JSON get 1000 + 1 + 40 = 1041.
  // Compress takes this as the capacity and replaces it with the size used.
  uint32_t compressed_length = length + length / 1000 + 40;
  std::vector<uint8_t> compressed(compressed_length);
  if (zlib.Compress(compressed.data(), &compressed_length,
                    reinterpret_cast<const uint8_t*>(json.data()), length) != Z_OK) {
    return std::string();
  }
  std::string encoded;
  // The limit counts encoded characters, four for every three bytes, so at most 768 compressed
  // bytes fit in 1024.
  if (!EncodeBase64WebSafe(
          std::string(reinterpret_cast<const char*>(compressed.data()), compressed_length),
          &encoded) ||
      encoded.size() > kMaxPayloadLength) {
    return std::string();
  }
  return encoded;
}

}  // namespace heartbeat
}  // namespace firebase
