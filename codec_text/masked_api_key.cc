#include "codec_text/masked_api_key.h"

#include <cstddef>

namespace codec_text {
namespace {

constexpr size_t kShownTail = 4;
constexpr size_t kShortestWithTail = 12;
constexpr char kMask[] = "********";

}  // namespace

std::string MaskedApiKey(const std::string& key) {
  if (key.empty()) return "(none)";
  const size_t shown = key.size() >= kShortestWithTail ? kShownTail : 0;
  return kMask + key.substr(key.size() - shown);
}

}  // namespace codec_text
