#include <gtest/gtest.h>

#include <string>

#include "file/TLWildcard.h"

using namespace pendrel;

TEST(PathMatchSpec, MatchesWholeNamesWithoutRegardToCase) {
  const struct {
    const char* name;
    const char* pattern;
    bool matches;
  } cases[] = {
      {"Report.TXT", "*.txt", true}, {"readme", "*.*", false}, {"a.b", "*", true},
      {"", "*", true},               {"abc", "a?c*", true},    {"abc", "ab?", true},
      {"xabc", "abc", false},        {"xabc", "b*c", false},   {"catalog", "log", false},
      {"LOG", "log", true},          {"abc", "a*", true},      {"bac", "a*", false},
      {"a", "a?", false},            {"ab", "*?", true},       {"", "?", false},
      {"", "", true},                {"x", "", false},         {"aXbXc", "a*b*c", true},
      {"a.b.c", "*.c", true},        {"abab", "*ab", true},    {"aab", "*a?b", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PathMatchSpec(c.name, c.pattern) != 0, c.matches) << c.name << " ~ " << c.pattern;
    EXPECT_EQ(TL_PathMatchSpec(c.name, c.pattern) != 0, c.matches) << c.name << " ~ " << c.pattern;
  }
}

TEST(PathMatchSpec, RefusesNullAndOverlongPatterns) {
  EXPECT_EQ(PathMatchSpec(nullptr, "*"), 0);
  EXPECT_EQ(PathMatchSpec("a", nullptr), 0);
  EXPECT_NE(PathMatchSpec("a", std::string(255, '*').c_str()), 0);
  EXPECT_EQ(PathMatchSpec("a", std::string(256, '*').c_str()), 0);
}

TEST(PathMatchSpec, ManyStarsStayCheap) {
  // A naive recursive matcher takes exponential time here.
  const std::string name(200, 'a');
  const std::string pattern = std::string(100, '*') + "b";
  EXPECT_EQ(PathMatchSpec(name.c_str(), pattern.c_str()), 0);
}

TEST(TL_StringMatchSpec, MatchesWholeTextsCaseSensitive) {
  const struct {
    const char* text;
    const char* spec;
    long result;
  } cases[] = {
      {"abc", "a?c", 1},        {"abcd", "a?c", 0},         {"report.txt", "*.txt", 1},
      {"report.txt2", "*.txt", 0}, {"xab", "ab*", 0},        {"b", "ab*", 0},
      {"", "*", 1},             {"", "", 1},                {"ABC", "abc", 0},
      {"aXbYc", "a*b*c", 1},    {"ab", "ab*", 1},           {"abc", "*b*", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TL_StringMatchSpec(c.text, c.spec), c.result) << c.text << " ~ " << c.spec;
  }
  EXPECT_EQ(TL_StringMatchSpec<char>(nullptr, "*"), 0);
}

TEST(TL_StringMatchSpec, WorksOnSixteenBitText) {
  const unsigned short text[] = {0x4E2D, 'a', 'b', 0};
  const unsigned short spec[] = {'?', 'a', '*', 0};
  const unsigned short other[] = {0x4E2E, '*', 0};
  EXPECT_EQ(TL_StringMatchSpec(text, spec), 1);
  EXPECT_EQ(TL_StringMatchSpec(text, other), 0);
}
