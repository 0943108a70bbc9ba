/*
 * Checks the CString string helpers: the blank set in both widths, case changes that touch only
 * ASCII letters, trimming, and replacement that returns a count. A call that changes nothing must
 * leave a copied CString sharing its buffer with the original. Text builds a std::string from the
 * pointer and GetLength, so every byte is compared, including bytes above 0x7F.
 */
#include "util/strutil/strutil.h"

#include <gtest/gtest.h>

#include <string>

#include "util/mfcport/CString.h"

using namespace pendrel;

namespace {

std::string Text(const CString& s) {
  return std::string(s.c_str(), static_cast<std::size_t>(s.GetLength()));
}

}  // namespace

TEST(strutil, BlankSetIsBlankTabCrLfInBothWidths) {
  EXPECT_STREQ(strutil::__get_blank_string(__private::Type2Type<char>()), " \t\r\n");
  const unsigned short* wide = strutil::__get_blank_string(__private::Type2Type<unsigned short>());
  const unsigned short expected[] = {' ', '\t', '\r', '\n', 0};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(wide[i], expected[i]) << i;
}

TEST(strutil, CaseChangesOnlyAsciiLettersInTheCLocale) {
  // The two high bytes are not ASCII letters, so makeupper and makelower must pass them through
  // unchanged.
  CString s("Key\xB0\xA1=Value");
  strutil::makeupper(s);
  EXPECT_EQ(Text(s), "KEY\xB0\xA1=VALUE");
  strutil::makelower(s);
  EXPECT_EQ(Text(s), "key\xB0\xA1=value");
}

TEST(strutil, CaseChangeWithNothingToChangeKeepsTheTextShared) {
  const CString original("lower");
  CString copy(original);
  strutil::makelower(copy);
  // Equal pointers show that makelower did not detach the copy when there was nothing to lower.
  // The makeupper that follows must detach it, since original still reads "lower".
  EXPECT_EQ(copy.c_str(), original.c_str());
  strutil::makeupper(copy);
  EXPECT_EQ(Text(copy), "LOWER");
  EXPECT_EQ(Text(original), "lower");
}

TEST(strutil, TrimsEraseWholeRuns) {
  CString s(" \t\r\nab \n");
  strutil::ltrim(s);
  EXPECT_EQ(Text(s), "ab \n");
  strutil::rtrim(s, " \n");
  EXPECT_EQ(Text(s), "ab");
  // The second argument is a set of bytes, not a suffix. Trimming "ab" with the set "ab" erases
  // every byte.
  strutil::rtrim(s, "ab");
  EXPECT_TRUE(s.IsEmpty());
}

TEST(strutil, ReplaceCountsEveryOccurrence) {
  CString s("a,b,,c");
  EXPECT_EQ(strutil::replace(s, ',', ';'), 3u);
  EXPECT_EQ(Text(s), "a;b;;c");
  EXPECT_EQ(strutil::replace(s, ";;", "; ;"), 1u);
  EXPECT_EQ(Text(s), "a;b; ;c");
  // Replacing a byte with itself still counts each match: "a;b; ;c" holds three semicolons.
  EXPECT_EQ(strutil::replace(s, ';', ';'), 3u);
}

TEST(strutil, ReplaceOfAbsentByteKeepsTheTextShared) {
  const CString original("abc");
  CString copy(original);
  EXPECT_EQ(strutil::replace(copy, 'x', 'y'), 0u);
  EXPECT_EQ(copy.c_str(), original.c_str());
}
