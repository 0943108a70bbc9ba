/*
 * Tests CTLLangEncode, a pair of language and code-page numbers. It is built from names such as
 * zh_CN.utf-8, read from a #@language= line, written back as text, and taken from the process
 * locale. The locale test runs in two steps. LocalLCE starts a child process under each chosen
 * LANG with an expectation string; the child runs LocalLCEChild, which parses that string and
 * checks the values the library loaded at startup. Run on its own, LocalLCEChild skips.
 */
#include "util/CTLLangEncode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "support/LangChildRunner.h"
#include "util/CLangEncodeData.h"
#include "util/TLLocalLCE.h"

using namespace pendrel;

TEST(CTLLangEncode, BuildsFromLanguageAndCodePageNames) {
  struct Row {
    const char* text;
    int result;
    int language;
    int codePage;
  } const rows[] = {
      {"zh_CN.utf-8", 0, 936, 65001}, {"zh_CN.GBK", 0, 936, 936},   {"zh_CN.gbk", 0, 936, 936},
      {"zh_CN.UTF-8", 0, 936, 936},   {"zh_TW", 0, 950, 950},       {"zh_HK.BIG5", 0, 950, 950},
      {"en_US", 0, 28591, 28591},     {"zh_CN.", 0, 936, 936},      {"fr_FR.utf-8", -1, 7, 8},
      {"", -1, 7, 8},
  };
  for (const Row& row : rows) {
    CTLLangEncode descriptor;
    // The preset 7 and 8 show that failing input leaves both fields untouched.
    descriptor.m_nLanguage = 7;
    descriptor.m_nCodePage = 8;
    // A code-page name other than utf-8 or GBK in either case, such as UTF-8 in capitals or an
    // empty one after the dot, falls back to the language's own code page. An unknown language
    // such as fr_FR, or an empty string, returns -1.
    EXPECT_EQ(descriptor.BuildFromString(row.text), row.result) << row.text;
    EXPECT_EQ(descriptor.m_nLanguage, row.language) << row.text;
    EXPECT_EQ(descriptor.m_nCodePage, row.codePage) << row.text;
  }
  CTLLangEncode wide;
  const char16_t text[] = u"zh_HK.utf-8";
  // The 16-bit overload reads the same name as UTF-16 units.
  EXPECT_EQ(wide.BuildFromString(reinterpret_cast<const unsigned short*>(text)), 0);
  EXPECT_EQ(wide.m_nLanguage, 950);
  EXPECT_EQ(wide.m_nCodePage, 65001);
  EXPECT_EQ(CTLLangEncode("zh_SG").m_nCodePage, 936);
}

TEST(CTLLangEncode, ReadsTheLanguageHeaderAtTheStartOfAText) {
  struct Row {
    const char* text;
    int len;
    int result;
    int language;
    int codePage;
  } const rows[] = {
      {"#@language=zh_HK.BIG5\nname=x", -1, 22, 950, 950},
      {"xx#@language=en_US", 18, 19, 28591, 28591},
      {"#@language= zh_CN . utf-8 \r\n", -1, 28, 936, 65001},
      {"zh_TW", 5, 6, 950, 950},
      {"[section]\nkey=value", -1, -1, 0, 0},
      {"", -1, -1, 0, 0},
      {"#@language=zh_CN", 0, -1, 0, 0},
  };
  for (const Row& row : rows) {
    CTLLangEncode descriptor;
    // A positive result counts the bytes up to and including the line end, or the length plus one
    // when the text ends first. That gives 22 for the BIG5 header with its newline and 28 with a
    // carriage return. Spaces around the names are trimmed. Text whose first line names no known
    // language, an empty text and a zero length all return -1.
    EXPECT_EQ(descriptor.BuildFromKeyString(row.text, row.len), row.result) << row.text;
    EXPECT_EQ(descriptor.m_nLanguage, row.language) << row.text;
    EXPECT_EQ(descriptor.m_nCodePage, row.codePage) << row.text;
  }
  EXPECT_EQ(CTLLangEncode().BuildFromKeyString(nullptr, 5), -1);
}

TEST(CTLLangEncode, WritesTheFirstRowOfItsLanguage) {
  struct Row {
    const char* text;
    const char* written;
  } const rows[] = {{"zh_HK.BIG5", "zh_HK.BIG5"}, {"zh_TW", "zh_HK.BIG5"},
                    {"zh_SG", "zh_CN.GBK"},       {"en_US", "en_GB.iso-8859-1"},
                    {"zh_CN.utf-8", "zh_CN.utf-8"}};
  for (const Row& row : rows) {
    char buffer[32];
    // toString writes the first table row of the descriptor's language, so zh_TW comes out as
    // zh_HK.BIG5, and it returns the length written; a utf-8 code page is kept.
    EXPECT_EQ(CTLLangEncode(row.text).toString(buffer, sizeof buffer),
              static_cast<int>(std::strlen(row.written)));
    EXPECT_STREQ(buffer, row.written);
  }
  char small[16] = "untouched";
  // Below 32 bytes the buffer is left untouched and 32 is returned.
  EXPECT_EQ(CTLLangEncode("zh_HK").toString(small, sizeof small), 32);
  EXPECT_STREQ(small, "untouched");
  char buffer[32] = "untouched";
  CTLLangEncode none;
  // An empty descriptor writes nothing and returns 0, while values that match no row write
  // "unknown".
  EXPECT_EQ(none.toString(buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "untouched");
  CTLLangEncode outside;
  outside.m_nLanguage = 1252;
  outside.m_nCodePage = 1252;
  EXPECT_EQ(outside.toString(buffer, sizeof buffer), 7);
  EXPECT_STREQ(buffer, "unknown");
  outside.Empty();
  EXPECT_EQ(outside.m_nLanguage, 0);
  EXPECT_EQ(outside.m_nCodePage, 0);
}

TEST(CTLLangEncode, BuildLCEStringNamesTheRowOrUnknown) {
  char buffer[32];
  CLangEncodeData row = g_leData[1];
  // A nonzero code page is named in place of the row's own code page; a null row writes "unknown"
  // and returns false.
  EXPECT_TRUE(BuildLCEString(buffer, &row, 0));
  EXPECT_STREQ(buffer, "zh_HK.BIG5");
  EXPECT_TRUE(BuildLCEString(buffer, &row, 54936));
  EXPECT_STREQ(buffer, "zh_HK.gb18030");
  EXPECT_FALSE(BuildLCEString(buffer, nullptr, 0));
  EXPECT_STREQ(buffer, "unknown");
}

// Checked in a child started under a chosen LANG; the expectation is "text language code-page".
TEST(LocalLCEChild, MatchesTheExpectation) {
  const char* expectation = testsupport::LangChildExpectation();
  if (expectation == nullptr) GTEST_SKIP() << "runs only as a child of LocalLCE";
  char text[32];
  int language = 0;
  int codePage = 0;
  // %31s leaves room for the terminator in text[32].
  ASSERT_EQ(std::sscanf(expectation, "%31s %d %d", text, &language, &codePage), 3);
  EXPECT_STREQ(TL_GetLocalLCEString(), text);
  CTLLangEncode local;
  GetLocalLCE(local);
  EXPECT_EQ(local.m_nLanguage, language);
  EXPECT_EQ(local.m_nCodePage, codePage);
  // GetLocalCodePage returns the language number, not the code-page one.
  EXPECT_EQ(GetLocalCodePage(), language);
  // The set call returns 0, yet the local string read back stays the value loaded at startup.
  EXPECT_EQ(TL_SetLocalLCEString("zh_HK.BIG5"), 0);
  EXPECT_STREQ(TL_GetLocalLCEString(), text);
}

TEST(LocalLCE, FollowsLangAtLoadWithGbkAsTheDefault) {
  struct Row {
    const char* lang;
    const char* expectation;
  } const rows[] = {
      {"zh_CN.UTF-8", "zh_CN.GBK 936 936"},
      {"zh_TW.UTF-8", "zh_TW.BIG5 950 950"},
      {"en_US.UTF-8", "en_US.iso-8859-1 28591 28591"},
      {nullptr, "zh_CN.GBK 936 936"},
      {"C", "zh_CN.GBK 936 936"},
      {"POSIX", "zh_CN.GBK 936 936"},
      {"C.UTF-8", "zh_CN.GBK 936 936"},
      {"fr_FR.UTF-8", "zh_CN.GBK 936 936"},
  };
  // Only zh_CN, zh_TW and en_US pick their own values, and the LANG's UTF-8 suffix is not used; an
  // unset LANG, C, POSIX, C.UTF-8 and other languages fall back to zh_CN.GBK.
  for (const Row& row : rows)
    EXPECT_EQ(testsupport::RunTestUnderLang(row.lang, "LocalLCEChild.MatchesTheExpectation",
                                            row.expectation),
              0)
        << (row.lang != nullptr ? row.lang : "(unset)");
}
