#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "client_wrapper/codec/encodable_value.h"
#include "firebase_core_plugin/messages/core_firebase_options.h"
#include "firebase_core_plugin/messages/core_initialize_response.h"

namespace firebase_core_windows {
namespace {

using flutter::EncodableList;
using flutter::EncodableMap;
using flutter::EncodableValue;

TEST(CoreFirebaseOptionsTest, PlacesEachFieldAtItsWirePosition) {
  CoreFirebaseOptions options("key", "app", "sender", "project");
  options.set_database_url("db");
  options.set_storage_bucket("bucket");
  options.set_tracking_id("tracking");
  options.set_extra_option_13("last");

  // The list starts as kFieldCount null values, so the comparison also requires null at each index
  // left alone below, such as 4 and 7.
  EncodableList expected(CoreFirebaseOptions::kFieldCount);
  expected[0] = EncodableValue("key");
  expected[1] = EncodableValue("app");
  expected[2] = EncodableValue("sender");
  expected[3] = EncodableValue("project");
  expected[5] = EncodableValue("db");
  expected[6] = EncodableValue("bucket");
  expected[8] = EncodableValue("tracking");
  expected[13] = EncodableValue("last");
  EXPECT_EQ(options.ToEncodableList(), expected);
}

TEST(CoreFirebaseOptionsTest, NullSetterMakesAnOptionalFieldAbsent) {
  CoreFirebaseOptions options("", "", "", "");
  options.set_tracking_id("tracking");
  ASSERT_NE(options.tracking_id(), nullptr);
  EXPECT_EQ(*options.tracking_id(), "tracking");

  // A null pointer stands for no value: the getter returns null again and index 8 of the list goes
  // back to null.
  options.set_tracking_id(static_cast<const std::string_view*>(nullptr));
  EXPECT_EQ(options.tracking_id(), nullptr);
  EXPECT_TRUE(options.ToEncodableList()[8].IsNull());
}

TEST(CoreFirebaseOptionsTest, ReadsExtraElementsAsIgnored) {
  EncodableList list = CoreFirebaseOptions("k", "a", "s", "p").ToEncodableList();
  // Makes the list one element longer than kFieldCount; reading must stop at the known fields.
  list.emplace_back(42);
  EXPECT_EQ(CoreFirebaseOptions::FromEncodableList(list).ToEncodableList(),
            CoreFirebaseOptions("k", "a", "s", "p").ToEncodableList());
}

TEST(CoreInitializeResponseTest, CopiesOwnTheirOptions) {
  CoreInitializeResponse original("a", CoreFirebaseOptions("k", "", "", ""), EncodableMap());
  CoreInitializeResponse copy(original);
  // If the copy shared its options with the original, this change would show in the original,
  // which must still hold "k".
  copy.set_options(CoreFirebaseOptions("changed", "", "", ""));
  EXPECT_EQ(original.options().api_key(), "k");

  CoreInitializeResponse assigned("b", CoreFirebaseOptions("", "", "", ""), EncodableMap());
  assigned = copy;
  // Changed after the assignment, so a shared options object would make the assigned response read
  // "again" instead of "changed".
  copy.set_options(CoreFirebaseOptions("again", "", "", ""));
  EXPECT_EQ(assigned.options().api_key(), "changed");
  EXPECT_EQ(assigned.name(), "a");
}

TEST(CoreInitializeResponseTest, MovesHandTheNameOverAndLeaveAnAssignableResponse) {
  // 1000 characters do not fit a string's internal buffer, so a move hands over the heap block and
  // data() keeps its address. A short name would get a new address even when moved.
  CoreInitializeResponse original(std::string(1000, 'n'), CoreFirebaseOptions("k", "", "", ""),
                                  EncodableMap{{EncodableValue("p"), EncodableValue(1)}});
  const char* name_bytes = original.name().data();
  CoreInitializeResponse moved(std::move(original));
  EXPECT_EQ(moved.name().data(), name_bytes) << "the name was copied";
  EXPECT_EQ(moved.options().api_key(), "k");
  EXPECT_EQ(moved.plugin_constants().size(), 1u);

  CoreInitializeResponse assigned("b", CoreFirebaseOptions("", "", "", ""), EncodableMap());
  assigned = std::move(moved);
  EXPECT_EQ(assigned.name().data(), name_bytes) << "the name was copied";
  // Moved-from responses take a copy or a move again.
  moved = assigned;
  // Both targets were moved from earlier. The copy into moved leaves the block with assigned, so
  // this move brings the very same bytes back to original.
  original = std::move(assigned);
  EXPECT_EQ(moved.options().api_key(), "k");
  EXPECT_EQ(original.name().data(), name_bytes);
}

// A response that borrows its name reads the lender's bytes, and so does one it is moved into; a
// copy, or a response renamed, owns its name and outlives the lender.
TEST(CoreInitializeResponseTest, ABorrowedNameIsReadInPlaceUntilCopiedOrReplaced) {
  auto lender = std::make_unique<std::string>(1000, 'n');
  CoreInitializeResponse borrowing = CoreInitializeResponse::BorrowingName(
      *lender, CoreFirebaseOptions("k", "", "", ""), EncodableMap());
  EXPECT_EQ(borrowing.name().data(), lender->data());
  EXPECT_EQ(borrowing.ToEncodableList()[0], EncodableValue(*lender));

  CoreInitializeResponse moved(std::move(borrowing));
  EXPECT_EQ(moved.name().data(), lender->data());
  CoreInitializeResponse copy(moved);
  CoreInitializeResponse assigned("b", CoreFirebaseOptions("", "", "", ""), EncodableMap());
  assigned = moved;
  CoreInitializeResponse renamed(std::move(moved));
  renamed.set_name("own");
  lender.reset();
  for (const CoreInitializeResponse* owner : {&copy, &assigned}) {
    EXPECT_EQ(owner->name(), std::string(1000, 'n'));
  }
  EXPECT_EQ(renamed.name(), "own");
}

// A moved-from response keeps its options (moves copy them): reading or writing it is safe.
TEST(CoreInitializeResponseTest, MovedFromResponsesKeepTheirOptions) {
  CoreInitializeResponse original("a", CoreFirebaseOptions("k", "", "", ""), EncodableMap());
  CoreInitializeResponse moved(std::move(original));
  EXPECT_EQ(original.options().api_key(), "k");

  CoreInitializeResponse assigned("b", CoreFirebaseOptions("", "", "", ""), EncodableMap());
  assigned = std::move(moved);
  EXPECT_EQ(moved.options().api_key(), "k");
  EXPECT_EQ(moved.ToEncodableList().size(), CoreInitializeResponse::kFieldCount);
}

}  // namespace
}  // namespace firebase_core_windows
