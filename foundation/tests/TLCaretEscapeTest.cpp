#include "util/strutil/TLCaretEscape.h"

#include <gtest/gtest.h>

#include <string>

using namespace pendrel;

namespace {

std::string Text(const tlstring& s) {
  return std::string(s.data(), s.size());
}

tlwstring Wide(const char* ascii) {
  tlwstring result;
  for (; *ascii != '\0'; ++ascii) result.push_back(static_cast<unsigned char>(*ascii));
  return result;
}

}  // namespace

TEST(TLCaretEscape, EscapesEveryKeyCharacterAndComesBack) {
  struct Case {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"a=b;c", "a^eb^ac"},
      {"^=,\r\n-~()[];", "^^^e^c^r^n^s^t^p^P^b^B^a"},
      {"plain text", "plain text"},
      {"", ""},
  };
  for (const Case& c : cases) {
    const tlstring escaped = TL_EnescString(c.text);
    EXPECT_EQ(Text(escaped), c.escaped) << c.text;
    EXPECT_EQ(Text(TL_DeescString(escaped.c_str())), c.text) << c.text;
  }
}

TEST(TLCaretEscape, UnknownLettersAndNullTexts) {
  struct Case {
    const char* escaped;
    std::string text;
  } cases[] = {
      {"^x", "x"},
      {"^^", "^"},
      {"a^xb^e", "axb="},
      {"ab^", std::string("ab\0", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(TL_DeescString(c.escaped)), c.text) << c.escaped;
  EXPECT_TRUE(TL_EnescString(static_cast<const char*>(nullptr)).empty());
  EXPECT_TRUE(TL_DeescString(static_cast<const char*>(nullptr)).empty());
}

TEST(TLCaretEscape, ALoneTrailingCaretReadsNothingPastTheTerminator) {
  // The text's terminator is followed by a byte that would decode if it were read.
  const char buffer[] = {'a', '^', '\0', 'e', '\0'};
  const tlstring result = TL_DeescString(buffer);
  EXPECT_EQ(Text(result), std::string("a\0", 2));
}

TEST(TLCaretEscape, SixteenBitTextUsesTheSameTable) {
  const tlwstring escaped = TL_EnescString(Wide("x=1,y=2").c_str());
  EXPECT_EQ(escaped, Wide("x^e1^cy^e2"));
  EXPECT_EQ(TL_DeescString(escaped.c_str()), Wide("x=1,y=2"));
}
