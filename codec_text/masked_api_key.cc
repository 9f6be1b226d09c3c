/*
 * Replaces an API key by a fixed mask and at most its last four bytes, also when the key is joined
 * to its flag.
 */
#include "codec_text/masked_api_key.h"

#include <cstddef>

namespace codec_text {
namespace {

constexpr size_t kShownTail = 4;
constexpr size_t kShortestWithTail = 12;
constexpr char kMask[] = "********";
constexpr char kJoinedFlag[] = "--api-key=";

}  // namespace

std::string MaskedApiKey(const std::string& key) {
  if (key.empty()) return "(none)";
  // A 12-byte key shows 4 bytes; an 11-byte one shows 0, and substr at its end yields an empty
  // tail.
  const size_t shown = key.size() >= kShortestWithTail ? kShownTail : 0;
  return kMask + key.substr(key.size() - shown);
}

std::string WithJoinedApiKeyMasked(const std::string& argument) {
  const size_t flag_size = sizeof(kJoinedFlag) - 1;
  if (argument.compare(0, flag_size, kJoinedFlag) != 0) return argument;
  return kJoinedFlag + MaskedApiKey(argument.substr(flag_size));
}

}  // namespace codec_text
