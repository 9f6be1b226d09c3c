#include "codec_text/masked_api_key.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace codec_text {
namespace {

TEST(MaskedApiKeyTest, HidesTheKeyAndItsLength) {
  const std::pair<std::string, std::string> cases[] = {
      {"AIzaSyExample-NotARealKey-0123456789", "********6789"},
      {"123456789012", "********9012"},
      {"12345678901", "********"},
      {"k", "********"},
      {"", "(none)"},
  };
  for (const auto& [key, masked] : cases) EXPECT_EQ(MaskedApiKey(key), masked) << key;
}

}  // namespace
}  // namespace codec_text
