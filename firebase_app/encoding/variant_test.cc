/*
 * Checks Variant through its public interface: which kind a constructor picks, what clearing,
 * copying and moving leave behind, how values compare, and how they turn into text. Several tests
 * loop over a table of cases. Since equality treats string kinds alike and blob kinds alike, tests
 * that care about storage compare type() or addresses as well. The last two tests cover access to
 * the wrong kind: one records the log lines and goes on, the other lets the default sink end a
 * child process.
 */
#include "firebase_app/encoding/variant.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "firebase_app/testing/log_recorder.h"

namespace firebase {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;
using ::testing::StrEq;

TEST(VariantTest, ConstructorsPickTheKind) {
  const uint8_t bytes[] = {1, 2};
  // Filling the table copies each pair from an initializer list, so the kinds also have to survive
  // CopyFrom. The strings of 15 and 16 characters sit on either side of the inline limit.
  const std::vector<std::pair<Variant, Variant::InternalType>> cases = {
      {Variant(), Variant::kInternalTypeNull},
      {Variant(7), Variant::kInternalTypeInt64},
      {Variant(int64_t{-7}), Variant::kInternalTypeInt64},
      {Variant(1.5), Variant::kInternalTypeDouble},
      {Variant(true), Variant::kInternalTypeBool},
      {Variant("static"), Variant::kInternalTypeStaticString},
      {Variant(std::string(15, 'x')), Variant::kInternalTypeSmallString},
      {Variant(std::string(16, 'x')), Variant::kInternalTypeMutableString},
      {Variant(std::vector<Variant>{1, 2}), Variant::kInternalTypeVector},
      {Variant(std::map<Variant, Variant>{{1, 2}}), Variant::kInternalTypeMap},
      {Variant::FromStaticBlob(bytes, 2), Variant::kInternalTypeStaticBlob},
      {Variant::FromMutableBlob(bytes, 2), Variant::kInternalTypeMutableBlob},
  };
  for (const auto& [variant, type] : cases) {
    EXPECT_EQ(variant.type(), type) << Variant::TypeName(type);
  }
}

TEST(VariantTest, OwnedStringsFollowTheSmallStringRule) {
  const std::string fifteen(15, 'a');
  const std::string sixteen(16, 'a');
  Variant small(fifteen);
  Variant heap(sixteen);
  EXPECT_EQ(small.type(), Variant::kInternalTypeSmallString);
  EXPECT_EQ(heap.type(), Variant::kInternalTypeMutableString);
  EXPECT_STREQ(small.string_value(), fifteen.c_str());
  EXPECT_STREQ(heap.string_value(), sixteen.c_str());
  EXPECT_EQ(small, Variant(fifteen.c_str()));
  EXPECT_EQ(heap, Variant(sixteen.c_str()));
  // An owned string reads up to its first NUL, and a copy keeps only that text.
  Variant with_nul(std::string("short") + '\0' + std::string(20, 'z'));
  // The length counts the whole 26 characters (5, the NUL and 20), which puts the string on the
  // heap.
  EXPECT_EQ(with_nul.type(), Variant::kInternalTypeMutableString);
  EXPECT_STREQ(with_nul.string_value(), "short");
  Variant copy(with_nul);
  // The copy starts from the 5 characters before the NUL, so it fits inline.
  EXPECT_EQ(copy.type(), Variant::kInternalTypeSmallString);
  EXPECT_STREQ(copy.string_value(), "short");
}

TEST(VariantTest, ClearSetsTheEmptyValueOfTheKind) {
  // One variant goes through the whole table, so each Clear starts from the kind the previous one
  // set; the first has a 40-character heap string to free.
  Variant variant(std::string(40, 'q'));
  const std::vector<std::pair<Variant::InternalType, Variant>> cases = {
      {Variant::kInternalTypeNull, Variant()},
      {Variant::kInternalTypeInt64, Variant(0)},
      {Variant::kInternalTypeDouble, Variant(0.0)},
      {Variant::kInternalTypeBool, Variant(false)},
      {Variant::kInternalTypeStaticString, Variant("")},
      {Variant::kInternalTypeMutableString, Variant("")},
      {Variant::kInternalTypeSmallString, Variant("")},
      {Variant::kInternalTypeVector, Variant(std::vector<Variant>{})},
      {Variant::kInternalTypeMap, Variant(std::map<Variant, Variant>{})},
      {Variant::kInternalTypeStaticBlob, Variant::FromStaticBlob(nullptr, 0)},
      {Variant::kInternalTypeMutableBlob, Variant::FromMutableBlob(nullptr, 0)},
  };
  for (const auto& [type, empty] : cases) {
    variant.Clear(type);
    // The equality below cannot tell one string kind or blob kind from another, so the kind is
    // checked separately.
    EXPECT_EQ(variant.type(), type);
    EXPECT_EQ(variant, empty) << Variant::TypeName(type);
  }
}

TEST(VariantTest, ClearOfTheSameKindKeepsTheContainer) {
  Variant list(std::vector<Variant>{1, 2, 3});
  // The address of the container object, not of its elements, shows whether Clear kept it.
  const std::vector<Variant>* storage = &list.vector();
  list.Clear(Variant::kInternalTypeVector);
  EXPECT_EQ(&list.vector(), storage);
  EXPECT_TRUE(list.vector().empty());

  Variant map(std::map<Variant, Variant>{{1, 2}});
  const std::map<Variant, Variant>* map_storage = &map.map();
  map.Clear(Variant::kInternalTypeMap);
  EXPECT_EQ(&map.map(), map_storage);
  EXPECT_TRUE(map.map().empty());
}

TEST(VariantTest, CopiesAreDeepExceptForBorrowedData) {
  uint8_t bytes[] = {1, 2, 3};
  Variant borrowed = Variant::FromStaticBlob(bytes, 3);
  Variant owned = Variant::FromMutableBlob(bytes, 3);
  Variant borrowed_copy = borrowed;
  Variant owned_copy = owned;
  EXPECT_EQ(borrowed_copy.blob_data(), bytes);
  EXPECT_NE(owned_copy.blob_data(), owned.blob_data());
  EXPECT_EQ(owned_copy, owned);

  Variant tree(std::vector<Variant>{std::string(20, 'k'), std::map<Variant, Variant>{{1, 2}}});
  Variant tree_copy = tree;
  // Adds an entry to the map nested in the original. A shallow copy would share that map and show
  // 2 entries instead of 1.
  tree.vector()[1].map()[3] = 4;
  EXPECT_EQ(tree_copy.vector()[1].map().size(), 1u);
  EXPECT_NE(tree_copy, tree);
}

TEST(VariantTest, AssignmentFromOwnElementIsSafe) {
  Variant tree(std::vector<Variant>{std::vector<Variant>{std::string(20, 'x'), 2}, 3});
  // The source is an element of the list that the assignment frees. Releasing first would leave it
  // reading destroyed memory.
  tree = tree.vector()[0];
  EXPECT_EQ(tree, Variant(std::vector<Variant>{std::string(20, 'x'), 2}));
  // `tree` is now the inner list, and its first element, the 20-character string, is moved over
  // the list that holds it.
  tree = std::move(tree.vector()[0]);
  EXPECT_EQ(tree, Variant(std::string(20, 'x')));
  Variant& self = tree;
  tree = self;
  tree = std::move(self);
  EXPECT_EQ(tree, Variant(std::string(20, 'x')));
}

TEST(VariantTest, MoveLeavesTheSourceNull) {
  // The sources cover plain bits (number, borrowed pointer, inline text) and owned pointers (heap
  // string, list); the latter would be deleted twice if the source kept them.
  std::vector<Variant> sources = {Variant(5), Variant("s"), Variant(std::string("inline")),
                                  Variant(std::string(20, 'h')), Variant(std::vector<Variant>{1})};
  for (Variant& source : sources) {
    const Variant expected = source;
    Variant target(std::move(source));
    EXPECT_EQ(target, expected);
    EXPECT_EQ(source.type(), Variant::kInternalTypeNull);  // NOLINT(bugprone-use-after-move)
    Variant assigned;
    assigned = std::move(target);
    EXPECT_EQ(assigned, expected);
    EXPECT_EQ(target.type(), Variant::kInternalTypeNull);  // NOLINT(bugprone-use-after-move)
  }
}

TEST(VariantTest, EqualityNeedsTheSameKindFamily) {
  const uint8_t bytes[] = {'a', 'b'};
  const uint8_t other_bytes[] = {'a', 'b'};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    Variant a;
    Variant b;
    bool equal;
  };
  // Numbers of different kinds are unequal even when the values match, while storage within the
  // string or blob family does not count. The two blobs over the same array with counts 2 and 1
  // show that the count is compared before the pointer.
  const Case cases[] = {
      {Variant(), Variant(), true},
      {Variant(1), Variant(1.0), false},
      {Variant(1), Variant(true), false},
      {Variant(0), Variant(), false},
      {Variant(nan), Variant(nan), false},
      {Variant("ab"), Variant(std::string("ab")), true},
      {Variant("ab"), Variant(std::string(20, 'a')), false},
      {Variant("ab"), Variant::FromStaticBlob(bytes, 2), false},
      {Variant::FromStaticBlob(bytes, 2), Variant::FromMutableBlob(other_bytes, 2), true},
      {Variant::FromStaticBlob(bytes, 2), Variant::FromStaticBlob(bytes, 1), false},
      {Variant(std::vector<Variant>{1, "x"}), Variant(std::vector<Variant>{1, "x"}), true},
      {Variant(std::vector<Variant>{1}), Variant(std::vector<Variant>{1, 1}), false},
      {Variant(std::map<Variant, Variant>{{"k", 1}}), Variant(std::map<Variant, Variant>{{"k", 1}}),
       true},
      {Variant(std::map<Variant, Variant>{{"k", 1}}), Variant(std::map<Variant, Variant>{{"k", 2}}),
       false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal)
        << Variant::TypeName(c.a.type()) << " " << Variant::TypeName(c.b.type());
    EXPECT_EQ(c.b == c.a, c.equal);
  }
}

TEST(VariantTest, OrderingRanksKindsThenValues) {
  // The bytes are chosen so that count, content and sign disagree: 80 alone comes before 01 FF, 01
  // FF before 80 00 only if bytes are unsigned, and three zeros come last.
  const uint8_t low[] = {0x01, 0xFF};
  const uint8_t high[] = {0x80, 0x00};
  const uint8_t three[] = {0, 0, 0};
  // Each element is less than the next.
  const std::vector<Variant> ascending = {
      Variant(),
      Variant(std::numeric_limits<int64_t>::min()),
      Variant(1),
      Variant(2),
      Variant(-1e300),  // every double after every integer
      Variant(0.5),
      Variant(false),
      Variant(true),
      Variant(""),
      Variant("a"),
      Variant(std::string("ab")),
      Variant("b"),
      Variant("\xC3\xA9"),  // bytes compare unsigned
      Variant(std::vector<Variant>{}),
      Variant(std::vector<Variant>{1}),
      Variant(std::vector<Variant>{1, 1}),
      Variant(std::vector<Variant>{2}),
      Variant(std::map<Variant, Variant>{}),
      Variant(std::map<Variant, Variant>{{1, "z"}}),
      Variant(std::map<Variant, Variant>{{1, "z"}, {2, 0}}),
      Variant(std::map<Variant, Variant>{{2, "a"}}),
      Variant::FromStaticBlob(nullptr, 0),
      Variant::FromMutableBlob(high, 1),
      Variant::FromStaticBlob(low, 2),
      Variant::FromMutableBlob(high, 2),
      Variant::FromStaticBlob(three, 3),
  };
  for (size_t i = 0; i < ascending.size(); ++i) {
    EXPECT_FALSE(ascending[i] < ascending[i]) << i;
    // Comparing each element with all later ones, not just its neighbour, also checks that the
    // order is transitive, which std::map needs of its keys.
    for (size_t j = i + 1; j < ascending.size(); ++j) {
      EXPECT_TRUE(ascending[i] < ascending[j]) << i << " < " << j;
      EXPECT_FALSE(ascending[j] < ascending[i]) << j << " < " << i;
    }
  }
}

TEST(VariantTest, AsStringWritesFundamentalKinds) {
  const uint8_t bytes[] = {1};
  struct Case {
    Variant variant;
    const char* text;
  };
  // The text of 1e300 is cut to its first 63 digits, before the decimal point is reached. A null,
  // a list and a blob give empty text without an assertion.
  const Case cases[] = {
      {Variant(-42), "-42"},
      {Variant(std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
      {Variant(1.5), "1.5000000000000000"},
      {Variant(0.1), "0.1000000000000000"},
      {Variant(1e300), "100000000000000005250476025520442024870446858110815915491585411"},
      {Variant(true), "true"},
      {Variant(false), "false"},
      {Variant("borrowed"), "borrowed"},
      {Variant(std::string(20, 'm')), "mmmmmmmmmmmmmmmmmmmm"},
      {Variant(), ""},
      {Variant(std::vector<Variant>{1}), ""},
      {Variant::FromStaticBlob(bytes, 1), ""},
  };
  for (const Case& c : cases) {
    const Variant text = c.variant.AsString();
    EXPECT_TRUE(text.is_string());
    EXPECT_STREQ(text.string_value(), c.text);
  }
  // The result's storage follows its length: "12" is inline, 1e20 needs 21 digits, a point and 16
  // decimals, 38 characters in all, and booleans borrow a literal.
  EXPECT_EQ(Variant(12).AsString().type(), Variant::kInternalTypeSmallString);
  EXPECT_EQ(Variant(1e20).AsString().type(), Variant::kInternalTypeMutableString);
  EXPECT_EQ(Variant(true).AsString().type(), Variant::kInternalTypeStaticString);
}

TEST(VariantLogTest, WrongKindAccessIsReportedAsAnAssertion) {
  LogRecorder log(LogGetLevel());
  Variant text("text");
  EXPECT_EQ(text.int64_value(), 0);
  EXPECT_THAT(log.lines(),
              ElementsAre(Pair(kLogLevelError, "this->type_ == static_cast<InternalType>(type)"),
                          Pair(kLogLevelAssert,
                               "Expected Variant to be of type Int64, but it was of type "
                               "StaticString.")));
  log.Clear();
  EXPECT_THAT(Variant(3).string_value(), StrEq(""));
  EXPECT_THAT(log.lines(),
              ElementsAre(Pair(kLogLevelError, "is_string()"),
                          Pair(kLogLevelAssert,
                               "Expected Variant to be a String, but it was of type Int64.")));
  log.Clear();
  EXPECT_EQ(Variant(std::string(3, 's')).blob_size(), 0u);
  EXPECT_THAT(log.lines(),
              ElementsAre(Pair(kLogLevelError, "is_blob()"),
                          Pair(kLogLevelAssert,
                               "Expected Variant to be a Blob, but it was of type SmallString.")));
  log.Clear();
  // After the report a modifiable list access leaves the variant an empty list.
  Variant number(1.0);
  // The call reports the Double, replaces it with an empty list and returns that list, so the
  // element lands in the variant itself.
  number.vector().push_back(1);
  EXPECT_EQ(number, Variant(std::vector<Variant>{1}));
  // One report is two lines, the condition and the message; the comparison above adds none.
  EXPECT_EQ(log.lines().size(), 2u);
}

// The statement runs in a child process, so the abort does not stop the test run. No recorder is
// created here, which leaves the report to the default sink.
TEST(VariantTest, FatalWithTheDefaultSink) {
  // The default sink writes the report to standard output, then aborts.
  EXPECT_DEATH(Variant().bool_value(), "");
}

}  // namespace
}  // namespace firebase
