#include "base/environment.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/testing/scoped_environment.h"

namespace tavrolin {
namespace {

constexpr char kName[] = "TAVROLIN_BASE_ENVIRONMENT_TEST";

TEST(EnvironmentValueTest, ReadsWhatWasSetInUtf8) {
  const struct {
    const char* what;
    std::optional<std::string> value;
  } cases[] = {
      {"unset", std::nullopt},
      {"empty", std::string()},
      {"ASCII", std::string("C:/logs/a b.log")},
      // Two-, three- and four-byte sequences, which Windows holds as UTF-16.
      {"non-ASCII", std::string("caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80")},
      // Longer than the first buffer the Windows reader tries.
      {"long", std::string(5000, 'x')},
  };
  for (const auto& c : cases) {
    const ScopedEnvironment set(kName, c.value);
    ASSERT_TRUE(set.ok()) << c.what;
    EXPECT_EQ(EnvironmentValue(kName), c.value) << c.what;
  }
}

}  // namespace
}  // namespace tavrolin
