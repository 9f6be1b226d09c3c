/*
 * Checks that an ErrorOr built from a string reports the value and one built from a FlutterError
 * reports all three fields, and that a FlutterError given only a code has null details.
 */
#include "firebase_core_plugin/channels/flutter_error.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "client_wrapper/codec/encodable_value.h"

namespace firebase_core_windows {
namespace {

using flutter::EncodableValue;

TEST(ErrorOrTest, HoldsEitherTheValueOrTheError) {
  ErrorOr<std::string> value(std::string("v"));
  EXPECT_FALSE(value.has_error());
  EXPECT_EQ(value.value(), "v");
  // Comes last because it moves the string out.
  EXPECT_EQ(std::move(value).TakeValue(), "v");

  ErrorOr<std::string> error(FlutterError("code", "message", EncodableValue(1)));
  ASSERT_TRUE(error.has_error());
  EXPECT_EQ(error.error().code(), "code");
  EXPECT_EQ(error.error().message(), "message");
  EXPECT_EQ(error.error().details(), EncodableValue(1));
  EXPECT_TRUE(FlutterError("code").details().IsNull());
}

}  // namespace
}  // namespace firebase_core_windows
