/*
 * Checks the exact text layout and that two calls in a row with the same arguments still differ by
 * their counter.
 */
#include "firebase_app/base/unique_id.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace firebase {
namespace {

TEST(MakeUniqueIdTest, PrefixPointerAndCounter) {
  const void* pointer = reinterpret_cast<const void*>(0xabc123);
  const std::string first = MakeUniqueId("pre_", pointer);
  const std::string second = MakeUniqueId("pre_", pointer);
  const std::regex shape("pre_0x0000000000abc123_(\\d+)");
  std::smatch first_match;
  std::smatch second_match;
  ASSERT_TRUE(std::regex_match(first, first_match, shape)) << first;
  ASSERT_TRUE(std::regex_match(second, second_match, shape)) << second;
  // Only the difference is compared, because earlier calls in the same process may already have
  // advanced the counter.
  EXPECT_EQ(std::stoi(second_match[1]), std::stoi(first_match[1]) + 1);
}

}  // namespace
}  // namespace firebase
