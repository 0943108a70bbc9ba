#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "util/xml/qv_regex.h"

namespace {

constexpr int E = QV_REG_EXTENDED;
constexpr int B = QV_REG_BASIC;
constexpr int I = QV_REG_ICASE;
constexpr int N = QV_REG_NEWLINE;

struct Case {
  int cflags;
  const char* pattern;
  const char* subject;
  int expected;            // qv_regexec result
  const char* offsets;     // "so,eo so,eo ..." for the whole match and each group; "-1,-1" unset
  int eflags = 0;
};

std::string Offsets(const qv_regmatch_t* match, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) text += ' ';
    text += std::to_string(match[i].rm_so) + "," + std::to_string(match[i].rm_eo);
  }
  return text;
}

size_t Fields(const char* offsets) {
  size_t count = 1;
  for (const char* c = offsets; *c != 0; ++c) count += *c == ' ';
  return count;
}

// Runs one case; the record is freed afterwards.
void Check(const Case& c) {
  SCOPED_TRACE(std::string("pattern '") + c.pattern + "' on '" + c.subject + "'");
  qv_regex_t re{};
  ASSERT_EQ(qv_regcomp(&re, c.pattern, c.cflags), 0);
  qv_regmatch_t match[10];
  const size_t count = c.offsets[0] != 0 ? Fields(c.offsets) : 1;
  EXPECT_EQ(qv_regexec(&re, c.subject, count, match, c.eflags), c.expected);
  if (c.expected == 0 && c.offsets[0] != 0) {
    EXPECT_EQ(Offsets(match, count), c.offsets);
  }
  qv_regfree(&re);
}

const Case kCases[] = {
    // Anchors.
    {E, "^abc$", "abc", 0, "0,3"},
    {E, "^abc", "xabc", QV_REG_NOMATCH, ""},
    {E, "b$", "ab\nc", QV_REG_NOMATCH, ""},
    {E | N, "b$", "ab\nc", 0, "1,2"},
    {E | N, "^c", "ab\nc", 0, "3,4"},
    {E | N, "a.c", "a\nc", QV_REG_NOMATCH, ""},
    {E | N, "a[^x]c", "a\nc", QV_REG_NOMATCH, ""},
    {E, "a.c", "a\nc", 0, "0,3"},
    {E, "^a", "abc", QV_REG_NOMATCH, "", QV_REG_NOTBOL},
    {E, "c$", "abc", QV_REG_NOMATCH, "", QV_REG_NOTEOL},
    {E | N, "^b", "a\nb", 0, "2,3", QV_REG_NOTBOL},
    {B, "a^b$c", "a^b$c", 0, "0,5"},
    {B, "^*a", "*a", 0, "0,2"},
    // Alternation, leftmost-longest.
    {E, "a|ab|abc", "xabcd", 0, "1,4"},
    {E, "(a|ab)(c|bcd)", "abcd", 0, "0,4 0,1 1,4"},
    {E, "(a|ab)(bcd|c)", "abcd", 0, "0,4 0,1 1,4"},
    {E, "(wee|week)(knights|night)", "weeknights", 0, "0,10 0,3 3,10"},
    {E, "(a*)(b|abc)", "abc", 0, "0,3 0,0 0,3"},
    {E, "(a*)(b|abc)", "aabc", 0, "0,4 0,1 1,4"},
    {E, "(a*)*", "b", 0, "0,0 0,0"},
    {E, "(a*)*", "aaa", 0, "0,3 0,3"},
    {E, "(a|b)*", "abab", 0, "0,4 3,4"},
    {E, "(a)|(b)", "b", 0, "0,1 -1,-1 0,1"},
    {E, "(a)*", "", 0, "0,0 -1,-1"},
    {E, "x(a+)?y", "xy", 0, "0,2 -1,-1"},
    {E, "((a)|b)+", "ab", 0, "0,2 1,2 -1,-1"},
    // Bounds.
    {E, "a{2,3}", "aaaa", 0, "0,3"},
    {E, "a{2}", "a", QV_REG_NOMATCH, ""},
    {E, "a{2,}", "aaaaa", 0, "0,5"},
    {E, "(ab){1,2}c", "ababc", 0, "0,5 2,4"},
    {E, "a{0}b", "ab", 0, "1,2"},
    {E, "a{", "a{", 0, "0,2"},
    {B, "a\\{2\\}", "aaa", 0, "0,2"},
    {B, "\\(ab\\)*c", "ababc", 0, "0,5 2,4"},
    {B, "a+?", "a+?", 0, "0,3"},
    // Brackets.
    {E, "[a-c]+", "xabcd", 0, "1,4"},
    {E, "[]a]+", "]a]", 0, "0,3"},
    {E, "[^]a]", "]ab", 0, "2,3"},
    {E, "[a-]+", "-a-", 0, "0,3"},
    {E, "[[:digit:]]+", "ab123", 0, "2,5"},
    {E, "[[:alpha:][:digit:]]+", "-a1b2-", 0, "1,5"},
    {E, "[[:upper:]]+", "abCD", 0, "2,4"},
    {E, "[[=a=]]", "ba", 0, "1,2"},
    {E, "[[.hyphen.]]", "a-", 0, "1,2"},
    {E, "[[.space.]]", "a b", 0, "1,2"},
    {E, "[[.tab.][.NUL.]x]", "a\tb", 0, "1,2"},
    {E, "[[.a.]-c]+", "abcd", 0, "0,3"},
    // Case.
    {E | I, "abc", "xAbC", 0, "1,4"},
    {E | I, "[a-c]+", "ABC", 0, "0,3"},
    {E | I, "[[:upper:]]", "a", 0, "0,1"},
    {E | I, "\\u", "a", QV_REG_NOMATCH, ""},
    {E | I, "\\u+", "abCD", 0, "2,4"},
    // Extensions of the extended syntax.
    {E, "%d+", "year 2024!", 0, "5,9"},
    {E, "\\d+", "year 2024!", 0, "5,9"},
    {B, "\\d", "2d", 0, "1,2"},
    {B, "%d", "%d", 0, "0,2"},
    {E, "\\n", "a\nb.", 0, "3,4"},
    {E, "\\w+", "--ab_9--", 0, "2,6"},
    {E, "\\s", "a b", 0, "1,2"},
    {E, "%%", "50%", 0, "2,3"},
    {E, "\\.", "a.b", 0, "1,2"},
    {E, "%.", "ab.", 0, "2,3"},
    {E, "\\e", "be", 0, "1,2"},
    {E, "[[:d:]]+", "a42", 0, "1,3"},
    {B, "[[:d:]]*", "42", 0, "0,2"},
    {E, "[[:w:]]+", "+a_1+", 0, "1,4"},
    // Word edges.
    {E, "[[:<:]]cat", "concat cat", 0, "7,10"},
    {E, "cat[[:>:]]", "cats cat", 0, "5,8"},
    {B, "[[:<:]]a[[:>:]]", "ba a", 0, "3,4"},
    // Back-references.
    {B, "\\(a*\\)b\\1", "aabaa", 0, "0,5 0,2"},
    {B, "\\(a*\\)b\\1$", "aaba", 0, "1,4 1,2"},
    {E, "(a+)x\\1", "aaxa", 0, "1,4 1,2"},
    {E, "([a-c])\\1", "abccb", 0, "2,4 2,3"},
    {E | I, "(a)\\1", "aA", 0, "0,2 0,1"},
    {B, "\\(.\\)\\1", "abc", QV_REG_NOMATCH, ""},
    // Empty pattern in the basic syntax.
    {B, "", "abc", 0, "0,0"},
};

TEST(qv_regex, TableOfBasicAndExtendedCases) {
  for (const Case& c : kCases) {
    Check(c);
  }
}

TEST(qv_regex, StartEndNoSubAndMatchRecordsBeyondTheGroups) {
  qv_regex_t re{};
  ASSERT_EQ(qv_regcomp(&re, "(b+)", E), 0);
  EXPECT_EQ(re.re_nsub, 1u);
  qv_regmatch_t match[3];
  match[0].rm_so = 3;
  match[0].rm_eo = 6;
  ASSERT_EQ(qv_regexec(&re, "bbxbbbbb", 3, match, QV_REG_STARTEND), 0);
  EXPECT_EQ(Offsets(match, 3), "3,6 3,6 -1,-1");  // offsets count from the string
  match[0].rm_so = 5;
  match[0].rm_eo = 2;
  EXPECT_EQ(qv_regexec(&re, "bbxbbbbb", 1, match, QV_REG_STARTEND), QV_REG_INVARG);
  match[0].rm_so = 2;
  match[0].rm_eo = 3;
  EXPECT_EQ(qv_regexec(&re, "bbxbbbbb", 1, match, QV_REG_STARTEND), QV_REG_NOMATCH);
  qv_regfree(&re);

  ASSERT_EQ(qv_regcomp(&re, "(b+)", E | QV_REG_NOSUB | 0x80), 0);
  match[0].rm_so = match[0].rm_eo = 77;
  EXPECT_EQ(qv_regexec(&re, "abb", 2, match, 0), 0);
  EXPECT_EQ(match[0].rm_so, 77);  // nothing is filled
  EXPECT_EQ(qv_regexec(&re, "a", 2, match, 0), QV_REG_NOMATCH);
  qv_regfree(&re);
}

TEST(qv_regex, PatternEndAndLiteralPatterns) {
  const char text[] = "-ab*cdef";
  const char* pattern = text + 1;
  qv_regex_t re{};
  re.re_endp = pattern + 4;
  ASSERT_EQ(qv_regcomp(&re, pattern, E | QV_REG_PEND), 0);
  qv_regmatch_t match[1];
  ASSERT_EQ(qv_regexec(&re, "xabbbcz", 1, match, 0), 0);
  EXPECT_EQ(Offsets(match, 1), "1,6");
  qv_regfree(&re);

  re.re_endp = text;
  EXPECT_EQ(qv_regcomp(&re, pattern, E | QV_REG_PEND), QV_REG_INVARG);
  EXPECT_EQ(qv_regcomp(&re, "a*", E | QV_REG_NOSPEC), QV_REG_INVARG);

  ASSERT_EQ(qv_regcomp(&re, "a*[b]", QV_REG_NOSPEC), 0);
  EXPECT_EQ(qv_regexec(&re, "aa[b]", 0, nullptr, 0), QV_REG_NOMATCH);
  ASSERT_EQ(qv_regexec(&re, "xa*[b]", 1, match, 0), 0);
  EXPECT_EQ(Offsets(match, 1), "1,6");
  qv_regfree(&re);
}

TEST(qv_regex, CompileErrors) {
  struct Error {
    int cflags;
    const char* pattern;
    int code;
  } errors[] = {
      {E, "a{256}", QV_REG_BADBR},   {E, "a{1,256}", QV_REG_BADBR}, {E, "a{3,2}", QV_REG_BADBR},
      {E, "a{1x}", QV_REG_BADBR},    {E, "a{1", QV_REG_EBRACE},     {B, "a\\{1", QV_REG_EBRACE},
      {E, "[abc", QV_REG_EBRACK},    {E, "[[:alpha:]", QV_REG_EBRACK}, {E, "(ab", QV_REG_EPAREN},
      {E, "ab)", QV_REG_EPAREN},     {B, "\\(ab", QV_REG_EPAREN},   {B, "ab\\)", QV_REG_EPAREN},
      {E, "[z-a]", QV_REG_ERANGE},   {E, "[a-c-e]", QV_REG_ERANGE}, {E, "[[:nope:]]", QV_REG_ECTYPE},
      {E, "a\\", QV_REG_EESCAPE},    {E, "a%", QV_REG_EESCAPE},     {B, "a\\", QV_REG_EESCAPE},
      {E, "[[.nope.]]", QV_REG_ECOLLATE}, {E, "\\1(a)", QV_REG_ESUBREG}, {B, "\\(a\\)\\2", QV_REG_ESUBREG},
      {E, "*a", QV_REG_BADRPT},      {E, "a**", QV_REG_BADRPT},     {E, "a+?", QV_REG_BADRPT},
      {E, "", QV_REG_EMPTY},         {E, "a||b", QV_REG_EMPTY},     {E, "()", QV_REG_EMPTY},
      {B, "a**", QV_REG_BADRPT},
  };
  for (const Error& e : errors) {
    qv_regex_t re{};
    EXPECT_EQ(qv_regcomp(&re, e.pattern, e.cflags), e.code) << e.pattern;
    EXPECT_EQ(re.re_g, nullptr) << e.pattern;
  }
}

TEST(qv_regex, RecordsWithoutAProgramAreRefused) {
  qv_regex_t re{};
  qv_regmatch_t match[1];
  EXPECT_EQ(qv_regexec(&re, "a", 1, match, 0), QV_REG_BADPAT);
  ASSERT_EQ(qv_regcomp(&re, "a", E), 0);
  re.re_magic = 0x1234;
  EXPECT_EQ(qv_regexec(&re, "a", 1, match, 0), QV_REG_BADPAT);
  re.re_magic = QV_REG_MAGIC;
  qv_regfree(&re);
  EXPECT_EQ(re.re_magic, 0);
  EXPECT_EQ(qv_regexec(&re, "a", 1, match, 0), QV_REG_BADPAT);
}

TEST(qv_regex, LargeAndSmallProgramsGiveTheSameResults) {
  // The same language, once in a few states and once spelled out in many.
  const std::string small = "(ab|cd)+e";
  std::string large = "(ab|cd)";
  for (int i = 0; i < 40; ++i) large += "(ab|cd)?";
  large = "(" + large.substr(0, 7) + ")" + large.substr(7) + "e";
  for (const char* subject : {"xxababcde", "abcdabe", "abce", "ae", "e", "cdcdcdcdcde!"}) {
    qv_regex_t a{}, b{};
    ASSERT_EQ(qv_regcomp(&a, small.c_str(), E), 0);
    ASSERT_EQ(qv_regcomp(&b, large.c_str(), E), 0);
    qv_regmatch_t ma[1], mb[1];
    const int ra = qv_regexec(&a, subject, 1, ma, 0);
    EXPECT_EQ(ra, qv_regexec(&b, subject, 1, mb, 0)) << subject;
    if (ra == 0) {
      EXPECT_EQ(Offsets(ma, 1), Offsets(mb, 1)) << subject;
    }
    qv_regfree(&a);
    qv_regfree(&b);
  }
}

TEST(qv_regex, NestedRepetitionsOverALongSubjectFinish) {
  const std::string subject(10000, 'a');
  for (const char* pattern : {"((a*)*)*b", "(a|aa)*(a|aa)*c", "((a+)*)*", "(a*)+$"}) {
    qv_regex_t re{};
    ASSERT_EQ(qv_regcomp(&re, pattern, E), 0);
    qv_regmatch_t match[4];
    const int result = qv_regexec(&re, subject.c_str(), 4, match, 0);
    if (result == 0) {
      EXPECT_EQ(match[0].rm_eo, 10000) << pattern;
    }
    qv_regfree(&re);
  }
}

TEST(qv_regerror, MessagesAreCutToTheBuffer) {
  char buffer[10];
  EXPECT_EQ(qv_regerror(QV_REG_EBRACK, nullptr, buffer, sizeof buffer), 28u);
  EXPECT_STREQ(buffer, "brackets ");
  char large[64];
  EXPECT_EQ(qv_regerror(QV_REG_EESCAPE, nullptr, large, sizeof large), 23u);
  EXPECT_STREQ(large, "trailing backslash (\\)");
  EXPECT_EQ(qv_regerror(QV_REG_ASSERT, nullptr, large, sizeof large), 34u);
  EXPECT_STREQ(large, "\"can't happen\" -- you found a bug");
  EXPECT_EQ(qv_regerror(0, nullptr, nullptr, 0), 19u);
  EXPECT_EQ(qv_regerror(99, nullptr, large, sizeof large), 34u);
  EXPECT_STREQ(large, "*** unknown regexp error code ***");
  buffer[0] = 'x';
  qv_regerror(QV_REG_NOMATCH, nullptr, buffer, 1);
  EXPECT_EQ(buffer[0], '\0');
}

TEST(qv_regerror, NamesAndNameLookups) {
  char buffer[32];
  qv_regerror(QV_REG_ITOA | QV_REG_EPAREN, nullptr, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "REG_EPAREN");
  qv_regerror(QV_REG_ITOA | 0x42, nullptr, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "REG_0x42");
  qv_regex_t re{};
  re.re_endp = "REG_BADBR";
  EXPECT_EQ(qv_regerror(QV_REG_ATOI, &re, buffer, sizeof buffer), 3u);
  EXPECT_STREQ(buffer, "10");
  re.re_endp = "REG_NOPE";
  qv_regerror(QV_REG_ATOI, &re, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "0");
}

}  // namespace

TEST(qv_regex, ProgramsPastTheByteCapAreRefusedAndTheNextPatternCompiles) {
  for (const char* pattern : {"((a{255}){255}){255}", "((a{255}){255}){255}\\1", "(a{255}){255}(b{255}){255}"}) {
    for (const int flags : {E, E | QV_REG_NOSUB}) {
      qv_regex_t re{};
      EXPECT_EQ(qv_regcomp(&re, pattern, flags), QV_REG_ESPACE) << pattern;
      EXPECT_EQ(re.re_g, nullptr) << pattern;
    }
  }
  qv_regex_t re{};
  ASSERT_EQ(qv_regcomp(&re, "(a{255}){2}", E), 0);
  const std::string subject(600, 'a');
  qv_regmatch_t match[2];
  ASSERT_EQ(qv_regexec(&re, subject.c_str(), 2, match, 0), 0);
  EXPECT_EQ(Offsets(match, 2), "0,510 255,510");
  qv_regfree(&re);
}

TEST(qv_regex, BacktrackingStopsAfterItsStepBudgetAndTheNextSearchWorks) {
  const std::string many(64, 'a');
  for (const char* pattern : {"(a|a)*\\1b", "(.*)(.*)(.*)(.*)(.*)\\5\\4\\3\\2\\1b"}) {
    qv_regex_t re{};
    ASSERT_EQ(qv_regcomp(&re, pattern, E), 0) << pattern;
    qv_regmatch_t match[6];
    EXPECT_EQ(qv_regexec(&re, many.c_str(), 6, match, 0), QV_REG_ESPACE) << pattern;
    EXPECT_EQ(qv_regexec(&re, "xaab", 6, match, 0), 0) << pattern;
    qv_regfree(&re);
  }
}
