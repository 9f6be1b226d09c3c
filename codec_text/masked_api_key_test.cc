/*
 * Runs both masking functions over tables of inputs and expected texts, naming the input of a row
 * that fails.
 */
#include "codec_text/masked_api_key.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace codec_text {
namespace {

// The 12- and 11-character keys sit on either side of the length from which a tail is shown.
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

// The flag counts only with its equals sign and at the very start, so the last three arguments
// come back unchanged.
TEST(MaskedApiKeyTest, AJoinedKeyArgumentIsMaskedAndAnyOtherKept) {
  const std::pair<std::string, std::string> cases[] = {
      {"--api-key=AIzaSyExample-NotARealKey-0123456789", "--api-key=********6789"},
      {"--api-key=", "--api-key=(none)"},
      {"--api-key", "--api-key"},
      {"--app-id=1:2:3", "--app-id=1:2:3"},
      {"x--api-key=secret-key-1234", "x--api-key=secret-key-1234"},
  };
  for (const auto& [argument, shown] : cases)
    EXPECT_EQ(WithJoinedApiKeyMasked(argument), shown) << argument;
}

}  // namespace
}  // namespace codec_text
