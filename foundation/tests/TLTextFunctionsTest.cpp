#include "util/strutil/TLTextFunctions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "util/mfcport/CString.h"

using namespace pendrel;

namespace {

std::string Text(const tlstring& s) {
  return std::string(s.data(), s.size());
}

}  // namespace

TEST(TLTextFunctions, UrlEncodeKeepsOnlyLettersDigitsDashAndUnderscore) {
  struct Case {
    const char* text;
    const char* encoded;
  } cases[] = {
      {"a b.c", "a+b%2Ec"},
      {"\xB0", "%B0"},
      {"AZaz09-_", "AZaz09-_"},
      {"~/?=&%\x7F\xFF", "%7E%2F%3F%3D%26%25%7F%FF"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(TL_URLEncode(c.text)), c.encoded) << c.text;
  EXPECT_TRUE(TL_URLEncode(nullptr).empty());
}

TEST(TLTextFunctions, RoundStringCutsWithoutSplittingDoubleByteCharacters) {
  struct Case {
    const char* name;
    const char* text;
    unsigned long limit;
    const char* expected;
    unsigned long length;
  } cases[] = {
      {"ascii", "abcdefghij", 8, "abcde...", 8},
      {"double-byte character starts at limit - 4", "abcd\xB0\xA1ghij", 8, "abcd...", 7},
      {"double-byte character ends at limit - 4", "abc\xB0\xA1" "fghij", 8, "abc\xB0\xA1...", 8},
      {"fits", "abcdefgh", 8, "abcdefgh", 8},
      {"shorter", "abc", 8, "abc", 3},
      {"limit 4", "abcdef", 4, "a...", 4},
      {"limit below 4", "abcdef", 2, "..", 2},
  };
  for (const Case& c : cases) {
    char buffer[32];
    std::strcpy(buffer, c.text);
    EXPECT_EQ(TL_RoundString(buffer, c.limit), c.length) << c.name;
    EXPECT_STREQ(buffer, c.expected) << c.name;
  }
}

TEST(TLTextFunctions, BackslashEscapeAndBack) {
  struct Case {
    std::string text;
    std::string escaped;
    int count;
  } cases[] = {
      {"a\tb\nc\rd\\e", "a\\tb\\nc\\rd\\\\e", 4},
      {"plain", "plain", 0},
      {"\\", "\\\\", 1},
      {std::string("a\t\0\t", 4), std::string("a\\t\0\t", 5), 1},
  };
  for (const Case& c : cases) {
    CString s(c.text.data(), static_cast<int>(c.text.size()));
    EXPECT_EQ(TL_EscapeString(s), c.count) << c.escaped;
    EXPECT_EQ(std::string(s.c_str(), s.size()), c.escaped);
  }
}

TEST(TLTextFunctions, UnEscapeReplacesOnlyKnownPairs) {
  struct Case {
    const char* escaped;
    const char* text;
    int count;
  } cases[] = {
      {"a\\tb\\nc\\rd\\\\e", "a\tb\nc\rd\\e", 4},
      {"\\\\n", "\\n", 1},
      {"\\n\\", "\n\\", 1},
      {"\\x\\", "\\x\\", 0},
      {"a\\", "a\\", 0},
      {"", "", 0},
  };
  for (const Case& c : cases) {
    CString s(c.escaped);
    EXPECT_EQ(TL_UnEscapeString(s), c.count) << c.escaped;
    EXPECT_STREQ(s.c_str(), c.text) << c.escaped;
    EXPECT_EQ(s.GetLength(), static_cast<int>(std::strlen(c.text))) << c.escaped;
  }
}

TEST(TLTextFunctions, EscapeOfACopyLeavesTheOriginalAlone) {
  const CString original("a\tb");
  CString copy(original);
  TL_EscapeString(copy);
  TL_UnEscapeString(copy);
  CString again(copy);
  TL_EscapeString(again);
  EXPECT_STREQ(original.c_str(), "a\tb");
  EXPECT_STREQ(copy.c_str(), "a\tb");
  EXPECT_STREQ(again.c_str(), "a\\tb");
}

TEST(TLTextFunctions, CStringCaseAndReverse) {
  char text[] = "Ab\xC4z9";
  EXPECT_EQ(_strlwr(text), text);
  EXPECT_STREQ(text, "ab\xC4z9");
  EXPECT_EQ(_strupr(text), text);
  EXPECT_STREQ(text, "AB\xC4Z9");
  EXPECT_EQ(_strrev(text), text);
  EXPECT_STREQ(text, "9Z\xC4" "BA");
  char empty[] = "";
  EXPECT_STREQ(_strrev(empty), "");
}
