#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientinterface/CTLRegExp.h"

namespace {

std::vector<std::string> Matches(const pendrel::CTLRegExp& regexp) {
  std::vector<std::string> matches;
  for (int i = 0; i < regexp.GetMatchCount(); ++i) matches.push_back(regexp.GetMatch(i));
  return matches;
}

using Texts = std::vector<std::string>;

TEST(CTLRegExp, ContinuedSearchWalksEveryAddressPair) {
  pendrel::CTLRegExp regexp("([^:|]+):([0-9]+)");
  ASSERT_TRUE(regexp.Exec("a:1|b:2"));
  EXPECT_EQ(Matches(regexp), (Texts{"a:1", "a", "1"}));
  ASSERT_TRUE(regexp.Exec());
  EXPECT_EQ(Matches(regexp), (Texts{"b:2", "b", "2"}));
  EXPECT_FALSE(regexp.Exec());
  EXPECT_FALSE(regexp.Exec());
}

TEST(CTLRegExp, InvalidPatternAnswersFalseOnEverySearch) {
  for (const char* pattern : {"([a-", "a{2,1}", static_cast<const char*>(nullptr)}) {
    pendrel::CTLRegExp regexp(pattern);
    EXPECT_FALSE(regexp.IsValid());
    EXPECT_FALSE(regexp.Exec("a:1"));
    EXPECT_FALSE(regexp.Exec());
  }
}

TEST(CTLRegExp, EmptyTextsAndMissesAnswerFalseAndClearTheLastMatch) {
  pendrel::CTLRegExp regexp("[0-9]+");
  EXPECT_FALSE(regexp.Exec(nullptr));
  EXPECT_FALSE(regexp.Exec(""));
  ASSERT_TRUE(regexp.Exec("x12y34"));
  EXPECT_FALSE(regexp.Exec("none"));
  EXPECT_EQ(regexp.GetMatchCount(), 0);
  EXPECT_FALSE(regexp.Exec());
}

TEST(CTLRegExp, SubExpressionsThatTookNoPartAreLeftOut) {
  pendrel::CTLRegExp regexp("(a)|(b)(c)");
  ASSERT_TRUE(regexp.Exec("xbc"));
  EXPECT_EQ(Matches(regexp), (Texts{"bc", "b", "c"}));
}

TEST(CTLRegExp, AMatchEndingAtTheStartStopsTheWalk) {
  pendrel::CTLRegExp regexp("x*");
  ASSERT_TRUE(regexp.Exec("abc"));
  EXPECT_EQ(Matches(regexp), (Texts{""}));
  EXPECT_FALSE(regexp.Exec());
}

TEST(CTLRegExp, HostilePatternsFailCleanlyAndTheObjectStaysUsable) {
  pendrel::CTLRegExp huge("((a{255}){255}){255}");
  EXPECT_FALSE(huge.IsValid());
  EXPECT_FALSE(huge.Exec("aaa"));
  pendrel::CTLRegExp backtracking("(a|a)*\\1b");
  ASSERT_TRUE(backtracking.IsValid());
  EXPECT_FALSE(backtracking.Exec(std::string(64, 'a').c_str()));
  EXPECT_EQ(backtracking.GetMatchCount(), 0);
  ASSERT_TRUE(backtracking.Exec("xaab"));
  EXPECT_EQ(Matches(backtracking), (Texts{"aab", "a"}));
}

}  // namespace
