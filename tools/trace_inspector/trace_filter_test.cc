/*
 * Checks the glob matcher against a table of patterns, then TraceFilter with nothing set and with
 * every condition set. Each rejected message breaks a single condition, so a failure points at the
 * condition concerned.
 */
#include "tools/trace_inspector/trace_filter.h"

#include <gtest/gtest.h>

namespace trace_inspector {
namespace {

TEST(TraceFilterTest, GlobMatches) {
  struct Case {
    const char* pattern;
    const char* text;
    bool matches;
  };
  // The near misses show the limits: "?" must take exactly one character, so "x.initializepp"
  // fails, and a pattern must cover the whole text, so "a.b" fails on "a.bc".
  for (const Case& c : std::initializer_list<Case>{
           {"a.b", "a.b", true},
           {"a.b", "a.bc", false},
           {"a.b", "a", false},
           {"", "", true},
           {"*", "", true},
           {"*", "anything", true},
           {"tavrolin.plugins/*", "tavrolin.plugins/PrintingPlugin", true},
           {"tavrolin.plugins/*", "tavrolin.plugin/X", false},
           {"*Core*", "dev.flutter.pigeon.FirebaseCoreHostApi.initializeCore", true},
           {"*.initialize?pp", "x.initializeApp", true},
           {"*.initialize?pp", "x.initializepp", false},
           {"a*b*c", "aXbYbZc", true},
           {"a*b*c", "aXbYbZ", false},
           {"**x", "yyx", true},
       }) {
    EXPECT_EQ(GlobMatches(c.pattern, c.text), c.matches) << c.pattern << " on " << c.text;
  }
}

TEST(TraceFilterTest, ConditionsCombine) {
  TraceFilter filter;
  EXPECT_TRUE(filter.SelectsMessage(5, "to_app", "c", false, 0));  // Nothing given: everything.

  filter.channels = {"a.*", "exact"};
  filter.direction = "to_platform";
  filter.min_answer_us = 100;
  filter.from_us = 10;
  filter.to_us = 20;
  // This message and the next sit on the window's ends, 10 and 20, and this one also on the least
  // answer time, 100, so they pass only while the bounds are inclusive.
  EXPECT_TRUE(filter.SelectsMessage(10, "to_platform", "a.x", true, 100));
  EXPECT_TRUE(filter.SelectsMessage(20, "to_platform", "exact", true, 500));
  EXPECT_FALSE(filter.SelectsMessage(10, "to_platform", "b.x", true, 100));  // channel
  EXPECT_FALSE(filter.SelectsMessage(10, "to_app", "a.x", true, 100));       // direction
  EXPECT_FALSE(filter.SelectsMessage(10, "to_platform", "a.x", true, 99));   // too quick
  EXPECT_FALSE(filter.SelectsMessage(10, "to_platform", "a.x", false, 0));   // unanswered
  EXPECT_FALSE(filter.SelectsMessage(9, "to_platform", "a.x", true, 100));   // too early
  EXPECT_FALSE(filter.SelectsMessage(21, "to_platform", "a.x", true, 100));  // too late
  // Only the window counts here, though channel, direction and answer time are still set.
  EXPECT_TRUE(filter.SelectsRegistrar(15));
  EXPECT_FALSE(filter.SelectsRegistrar(21));
}

}  // namespace
}  // namespace trace_inspector
