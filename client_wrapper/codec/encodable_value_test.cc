/*
 * Pins down the behaviour of EncodableValue and CustomEncodableValue that callers and map keys
 * rely on: alternative indices, ordering, equality, copying and typed access. Ordering goes
 * through CompareEncodableValues, while equality uses the comparison of the underlying
 * std::variant, so the tests exercise the two separately. Custom holders are the special case,
 * since both their order and their equality depend on the address of the holder and not on its
 * content.
 */
#include "client_wrapper/codec/encodable_value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace flutter {
namespace {

// An alternative's index decides its place in the ordering and its wire tag, so inserting or
// moving one in the variant would change both. This table fails when that happens.
TEST(EncodableValueTest, AlternativesKeepTheirIndices) {
  const std::vector<std::pair<EncodableValue, size_t>> cases = {
      {EncodableValue(), 0},
      {EncodableValue(true), 1},
      {EncodableValue(int32_t{1}), 2},
      {EncodableValue(int64_t{1}), 3},
      {EncodableValue(1.0), 4},
      {EncodableValue("text"), 5},
      {EncodableValue(std::vector<uint8_t>{}), 6},
      {EncodableValue(std::vector<int32_t>{}), 7},
      {EncodableValue(std::vector<int64_t>{}), 8},
      {EncodableValue(std::vector<double>{}), 9},
      {EncodableValue(EncodableList{}), 10},
      {EncodableValue(EncodableMap{}), 11},
      {EncodableValue(CustomEncodableValue(7)), 12},
      {EncodableValue(std::vector<float>{}), 13},
  };
  for (const auto& [value, index] : cases) EXPECT_EQ(value.index(), index);
  EXPECT_TRUE(EncodableValue().IsNull());
}

// Each row holds values in strictly ascending order.
TEST(EncodableValueTest, OrdersByAlternativeThenContent) {
  // The literals carry explicit types because the type selects the alternative: int32_t{100} sorts
  // before int64_t{-100} since index 2 is below index 3, and the numbers are not compared. In the
  // string row, "\x7f" before "\x80" holds only for unsigned bytes; as signed characters the
  // second would be negative and sort first.
  const std::vector<std::vector<EncodableValue>> ascending = {
      // Alternatives by index, whatever their content.
      {EncodableValue(), EncodableValue(false), EncodableValue(int32_t{100}),
       EncodableValue(int64_t{-100}), EncodableValue(-1e300), EncodableValue(""),
       EncodableValue(std::vector<uint8_t>{}), EncodableValue(std::vector<int32_t>{}),
       EncodableValue(std::vector<int64_t>{}), EncodableValue(std::vector<double>{}),
       EncodableValue(EncodableList{}), EncodableValue(EncodableMap{}),
       EncodableValue(CustomEncodableValue(0)), EncodableValue(std::vector<float>{})},
      {EncodableValue(false), EncodableValue(true)},
      {EncodableValue(std::numeric_limits<int32_t>::min()), EncodableValue(int32_t{-1}),
       EncodableValue(int32_t{0}), EncodableValue(std::numeric_limits<int32_t>::max())},
      {EncodableValue(-0.5), EncodableValue(0.0), EncodableValue(0.25)},
      // Bytewise as unsigned bytes, a proper prefix first.
      {EncodableValue(""), EncodableValue("a"), EncodableValue("ab"), EncodableValue("b"),
       EncodableValue("\x7f"), EncodableValue("\x80")},
      {EncodableValue(std::vector<int32_t>{1}), EncodableValue(std::vector<int32_t>{1, 0}),
       EncodableValue(std::vector<int32_t>{2})},
      {EncodableValue(EncodableList{EncodableValue()}), EncodableValue(EncodableList{true}),
       EncodableValue(EncodableList{true, EncodableValue()})},
      {EncodableValue(EncodableMap{{int32_t{1}, int32_t{9}}}),
       EncodableValue(EncodableMap{{int32_t{1}, int32_t{9}}, {int32_t{2}, int32_t{0}}}),
       EncodableValue(EncodableMap{{int32_t{2}, int32_t{0}}})},
      {EncodableValue(std::vector<float>{-1.0f}), EncodableValue(std::vector<float>{1.0f})},
      // Nested containers: the first differing element decides, at any depth; a map's value
      // counts only between equal keys.
      {EncodableValue(EncodableList{EncodableList{EncodableList{int32_t{1}}}, "z"}),
       EncodableValue(EncodableList{EncodableList{EncodableList{int32_t{1}, EncodableValue()}}}),
       EncodableValue(EncodableList{EncodableList{EncodableList{int32_t{2}}}})},
      {EncodableValue(EncodableMap{{EncodableList{"k"}, EncodableMap{{int32_t{1}, false}}}}),
       EncodableValue(EncodableMap{{EncodableList{"k"}, EncodableMap{{int32_t{1}, true}}}}),
       EncodableValue(EncodableMap{{EncodableList{"l"}, EncodableValue()}})},
  };
  for (const auto& row : ascending) {
    // Compares neighbours only, so each row must be listed in its full order; i + 1 < row.size()
    // also keeps an empty row from wrapping around.
    for (size_t i = 0; i + 1 < row.size(); ++i) {
      SCOPED_TRACE(::testing::Message() << "row of index " << row[i].index() << ", item " << i);
      EXPECT_TRUE(row[i] < row[i + 1]);
      // Asks for the reverse as well, since a comparison that answered true both ways would break
      // std::map.
      EXPECT_FALSE(row[i + 1] < row[i]);
      // Runs the variant's own equality, a different path from the two checks above, and so shows
      // that the two agree on these values.
      EXPECT_NE(row[i], row[i + 1]);
    }
  }
}

// A NaN is neither less nor greater than any double, alone or inside a list, so it is
// equivalent to each of them as a map key; the lists around it are then ordered by what follows.
TEST(EncodableValueTest, NanIsEquivalentToEveryDouble) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN is also paired with itself: the order treats the two as equivalent, although operator== on
  // the doubles would call them unequal.
  for (const double other : {nan, -1.0, 0.0, 1e300}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(EncodableValue(nan) < EncodableValue(other));
    EXPECT_FALSE(EncodableValue(other) < EncodableValue(nan));
    // The first elements compare as 0, so the search goes on to the second pair, where 1 < 2
    // decides.
    EXPECT_TRUE(EncodableValue(EncodableList{nan, int32_t{1}}) <
                EncodableValue(EncodableList{other, int32_t{2}}));
    // The same rule for a typed list, whose plain doubles are compared directly without being
    // wrapped in values.
    EXPECT_TRUE(EncodableValue(std::vector<double>{nan, 1.0}) <
                EncodableValue(std::vector<double>{other, 2.0}));
  }
}

TEST(EncodableValueTest, CStringIsAStringNotABool) {
  // Picks the const char* constructor. Without it, the pointer could convert to bool and be stored
  // as true.
  EncodableValue value = "abc";
  EXPECT_EQ(std::get<std::string>(value), "abc");
  // Takes the separate assignment overload, which builds a std::string before assigning, so it
  // needs its own check.
  value = "d";
  EXPECT_EQ(std::get<std::string>(value), "d");
}

TEST(EncodableValueTest, CopiesAreDeep) {
  EncodableValue original(EncodableList{EncodableMap{{EncodableValue("k"), EncodableList{1}}}});
  EncodableValue copy = original;
  // Reaches the inner list through a list and a map, so content shared at any of these levels
  // would change the original too. The key must exist: operator[] would otherwise insert a null
  // value, and std::get would throw on it.
  std::get<EncodableList>(std::get<EncodableMap>(std::get<EncodableList>(copy)[0])["k"])
      .push_back(2);
  EXPECT_NE(copy, original);
  EXPECT_EQ(std::get<EncodableList>(
                std::get<EncodableMap>(std::get<EncodableList>(original)[0])[EncodableValue("k")])
                .size(),
            1u);
}

TEST(EncodableValueTest, MapKeysSortByAlternativeFirst) {
  // The keys are given in descending order, with indices 5, 2 and 0, so the ascending result can
  // only come from the map's own ordering.
  EncodableMap map{{EncodableValue("b"), EncodableValue()},
                   {EncodableValue(int32_t{1}), EncodableValue()},
                   {EncodableValue(), EncodableValue()}};
  std::vector<size_t> indices;
  for (const auto& entry : map) indices.push_back(entry.first.index());
  EXPECT_EQ(indices, (std::vector<size_t>{0, 2, 5}));
}

// A type the value model knows nothing about; being copyable is all that the holder asks of it.
struct Record {
  std::string name;
};

TEST(CustomEncodableValueTest, HandsBackOnlyTheStoredType) {
  CustomEncodableValue custom(Record{"app"});
  EXPECT_TRUE(custom.Holds<Record>());
  // The match is on the exact stored type: a Record that contains a string is still not a string.
  EXPECT_FALSE(custom.Holds<std::string>());
  EXPECT_EQ(custom.Get<Record>().name, "app");
  EXPECT_EQ(custom.GetIf<int>(), nullptr);
  EXPECT_EQ(custom.type(), typeid(Record));
  try {
    // Throws BadCustomValueCast, which derives from std::bad_any_cast. Catching by reference keeps
    // the override of what(), and with it the fixed text expected below.
    custom.Get<std::string>();
    FAIL() << "no exception";
  } catch (const std::bad_any_cast& error) {
    EXPECT_STREQ(error.what(), "Bad any_cast");
  }
}

TEST(CustomEncodableValueTest, HoldersCompareByIdentity) {
  const CustomEncodableValue first(1);
  const CustomEncodableValue second(1);
  EXPECT_EQ(first, first);
  EXPECT_NE(first, second);
  // Which holder has the lower address is up to the compiler, so the test asks only that exactly
  // one of the two comparisons is true.
  EXPECT_NE(first < second, second < first);
  // A copy is a distinct holder of an equal value.
  const EncodableValue value(first);
  // Copies the held 1 into a holder at a new address; the variant's equality then asks the
  // holders, which compare addresses and differ.
  const EncodableValue copy = value;
  EXPECT_NE(value, copy);
  EXPECT_EQ(std::get<CustomEncodableValue>(copy).Get<int>(), 1);
}

}  // namespace
}  // namespace flutter
