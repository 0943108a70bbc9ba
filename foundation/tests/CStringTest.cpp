/*
 * Tests the CString port: construction, copy-on-write sharing of text between copies, buffer
 * access, search and edit calls, Format checked against snprintf, HashKey, and copying from
 * several threads. Many checks compare c_str() pointers to tell whether two strings share one text
 * block. Text() reads exactly GetLength() bytes, so embedded NULs take part in comparisons. Bad
 * positions are expected to throw the std::string exceptions and leave the text unchanged, while
 * SetAt outside the text is expected to stop the process on an assertion.
 */
#include "util/mfcport/CString.h"

#include <gtest/gtest.h>

#include "support/StringThrowCases.h"

#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

#include "mem/CTLMemoryPool.h"
#include "support/PoolHookRecorder.h"
#include "support/ThreadStartBarrier.h"

using namespace pendrel;

namespace {

// Builds the result from the pointer and GetLength() rather than stopping at the first NUL, so
// texts with embedded NULs compare in full.
std::string Text(const CString& s) {
  return std::string(s.c_str(), static_cast<std::size_t>(s.GetLength()));
}

}  // namespace

// A null pointer, a negative count and a null pointer with a count all give an empty string, and a
// count of 5 keeps the embedded NUL. A zero repeat shares the default string's empty text, and a
// CString made from a tlstring shares that tlstring's text.
TEST(CString, ConstructsFromTextCountsAndRepeats) {
  EXPECT_EQ(Text(CString(static_cast<const char*>(nullptr))), "");
  EXPECT_EQ(Text(CString("abc")), "abc");
  EXPECT_EQ(Text(CString("ab\0cd", 5)), std::string("ab\0cd", 5));
  EXPECT_EQ(Text(CString("abc", -1)), "");
  EXPECT_EQ(Text(CString(static_cast<const char*>(nullptr), 4)), "");
  EXPECT_EQ(Text(CString('x', 3)), "xxx");
  EXPECT_EQ(CString('x', 0).c_str(), CString().c_str());
  const tlstring pooled("pooled");
  const CString fromPooled(pooled);
  EXPECT_EQ(fromPooled.c_str(), pooled.c_str()) << "shares the base string's text";
}

TEST(CString, WritesThroughACopyLeaveTheOriginalUnchanged) {
  struct Case {
    const char* name;
    std::function<void(CString&)> write;
    const char* expected;
  } cases[] = {
      {"SetAt", [](CString& s) { s.SetAt(1, 'X'); }, "aXcdef"},
      {"MakeUpper", [](CString& s) { s.MakeUpper(); }, "ABCDEF"},
      {"MakeReverse", [](CString& s) { s.MakeReverse(); }, "fedcba"},
      {"Replace char", [](CString& s) { s.Replace('c', 'Z'); }, "abZdef"},
      {"Remove", [](CString& s) { s.Remove('d'); }, "abcef"},
      {"GetBuffer(0)", [](CString& s) { s.GetBuffer(0)[0] = 'Q'; }, "Qbcdef"},
      {"GetBufferSetLength", [](CString& s) { s.GetBufferSetLength(3)[2] = 'R'; }, "abR"},
      {"Insert char", [](CString& s) { s.Insert(0, '>'); }, ">abcdef"},
      {"operator[]", [](CString& s) { s[2] = 'W'; }, "abWdef"},
  };
  // Each case starts from a fresh original, so edits never pile up. The ASSERT confirms that the
  // copy shares the text before the write, so the write itself has to detach the copy.
  for (const Case& c : cases) {
    const CString original("abcdef");
    CString copy(original);
    ASSERT_EQ(copy.c_str(), original.c_str()) << c.name;
    c.write(copy);
    EXPECT_EQ(Text(copy), c.expected) << c.name;
    EXPECT_EQ(Text(original), "abcdef") << c.name;
  }
}

// While GetBuffer is outstanding, s cannot be shared, so the copy gets its own text and writes
// through the buffer reach only s. After ReleaseBuffer, copying shares the text again.
TEST(CString, ACopyMadeAfterGetBufferHoldsItsOwnText) {
  CString s("abcdef");
  char* buffer = s.GetBuffer(0);
  const CString copy(s);
  buffer[0] = 'Z';
  EXPECT_EQ(Text(copy), "abcdef");
  EXPECT_EQ(Text(s), "Zbcdef");

  s.ReleaseBuffer();
  const CString shared(s);
  EXPECT_EQ(shared.c_str(), s.c_str()) << "shareable again after ReleaseBuffer";
}

// Format on a copy that shares a 32-byte text must give the copy a block of its own instead of
// writing the 2-byte result into the shared one.
TEST(CString, FormatIntoASharedThirtyTwoByteTextLeavesTheOtherAlone) {
  const CString original(std::string(32, 'a').c_str());
  CString copy(original);
  ASSERT_EQ(copy.c_str(), original.c_str());
  copy.Format("%d", 42);
  EXPECT_EQ(Text(copy), "42");
  EXPECT_EQ(Text(original), std::string(32, 'a'));
}

// The messages named here are std::string's own, for both bad positions and negative sizes.
// ExpectEachThrowsAndKeepsText checks, for each case, that the exception is thrown and that the
// text is left as it was. Note that Right(-1) throws here, while Left(-1) returns the whole text
// in the next test.
TEST(CString, BadPositionsThrowWithTheBaseTextsAndChangeNothing) {
  const std::vector<StringThrowCase<CString>> cases = {
      {"Right(10)", [](CString& s) { (void)s.Right(10); }, true, "basic_string::substr"},
      {"Right(-1)", [](CString& s) { (void)s.Right(-1); }, true, "basic_string::substr"},
      {"Mid(6)", [](CString& s) { (void)s.Mid(6); }, true, "basic_string::substr"},
      {"Mid(-1, 2)", [](CString& s) { (void)s.Mid(-1, 2); }, true, "basic_string::substr"},
      {"GetAt(5)", [](CString& s) { (void)s.GetAt(5); }, true, "basic_string::at"},
      {"GetAt(-1)", [](CString& s) { (void)s.GetAt(-1); }, true, "basic_string::at"},
      {"Delete(9, 1)", [](CString& s) { s.Delete(9, 1); }, true, "basic_string::erase"},
      {"Insert(9, text)", [](CString& s) { s.Insert(9, "x"); }, true, "basic_string::insert"},
      {"Insert(-1, char)", [](CString& s) { s.Insert(-1, 'x'); }, true, "basic_string::insert"},
      {"Insert(6, char)", [](CString& s) { s.Insert(6, 'x'); }, true, "basic_string::insert"},
      {"CString('x', -1)", [](CString&) { CString('x', -1); }, false, "basic_string::_S_create"},
      {"GetBuffer(-1)", [](CString& s) { s.GetBuffer(-1); }, false, "basic_string::resize"},
      {"GetBufferSetLength(-1)", [](CString& s) { s.GetBufferSetLength(-1); }, false,
       "basic_string::resize"},
      {"ReleaseBuffer(-2)", [](CString& s) { s.ReleaseBuffer(-2); }, false,
       "basic_string::resize"},
  };
  ExpectEachThrowsAndKeepsText(cases, [](const CString& s) { return Text(s); });
}

// Mid with a count stops at an embedded NUL, while Mid without a count keeps it. Mid(2, -1) equals
// Mid(2), and Left clamps a count past the end to the whole text. Find returns -1 for a negative
// start and for a start past the length. Find("") at start 2 on "ab" returns 2. Remove returns the
// new length, which is 2 for "axbx".
TEST(CString, ExtractionAndSearch) {
  const CString withNul("ab\0cd", 5);
  const CString s("hello world");
  struct Case {
    const char* name;
    std::string got;
    std::string expected;
  } cases[] = {
      {"Mid(0, 5) stops at the NUL", Text(withNul.Mid(0, 5)), "ab"},
      {"Mid(0) keeps the NUL", Text(withNul.Mid(0)), std::string("ab\0cd", 5)},
      {"Mid(2, -1) is Mid(2)", Text(s.Mid(2, -1)), Text(s.Mid(2))},
      {"Mid(6, 3)", Text(s.Mid(6, 3)), "wor"},
      {"Mid(11)", Text(s.Mid(11)), ""},
      {"Left(10)", Text(CString("abcde").Left(10)), "abcde"},
      {"Left(-1)", Text(s.Left(-1)), "hello world"},
      {"Left(5)", Text(s.Left(5)), "hello"},
      {"Right(5)", Text(s.Right(5)), "world"},
      {"Right(0)", Text(s.Right(0)), ""},
      {"SpanIncluding", Text(s.SpanIncluding("leh")), "hell"},
      {"SpanExcluding", Text(s.SpanExcluding(" o")), "hell"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;

  struct Index {
    const char* name;
    int got;
    int expected;
  } indexes[] = {
      {"Find(char)", s.Find('o'), 4},
      {"Find(char) on empty", CString().Find('a'), -1},
      {"Find(char, 5)", s.Find('o', 5), 7},
      {"Find(char, length)", s.Find('d', 11), -1},
      {"Find(char, -1)", s.Find('h', -1), -1},
      {"ReverseFind", s.ReverseFind('o'), 7},
      {"FindOneOf", s.FindOneOf("wr"), 6},
      {"FindOneOf(\"\")", s.FindOneOf(""), -1},
      {"Find(text)", s.Find("world"), 6},
      {"Find(\"\")", s.Find(""), 0},
      {"Find(\"\", 3) on 2 bytes", CString("ab").Find("", 3), -1},
      {"Find(\"\", 2) on 2 bytes", CString("ab").Find("", 2), 2},
      {"Find(text, -1)", s.Find("h", -1), -1},
      {"Find(text, 5)", s.Find("o", 5), 7},
      {"Find(text) stops at the NUL", withNul.Find("cd"), -1},
      {"Remove gives the new length", CString("axbx").Remove('x'), 2},
      {"Remove of nothing", CString("ab").Remove('x'), 2},
      {"CompareNoCase", CString("abc").CompareNoCase("ABC"), 0},
      {"Compare", CString("abc").Compare("abd") < 0, 1},
      {"CollateNoCase is strcoll", CString("abc").CollateNoCase("ABC"),
       std::strcoll("abc", "ABC")},
      {"Collate", CString("abc").Collate("abc"), 0},
  };
  for (const Index& c : indexes) EXPECT_EQ(c.got, c.expected) << c.name;
  // An empty result points at the same shared empty text as a default CString instead of getting a
  // block of its own.
  EXPECT_EQ(s.Mid(11).c_str(), CString().c_str()) << "empty results share the empty text";
}

// TrimLeft and TrimRight without arguments remove spaces, tabs, CRs and LFs but not a vertical
// tab. Replace returns its count and never rescans inserted text: "aXXbXXXc" with XX→Y gives
// "aYbYXc" (2 replacements), and "aa" with a→aa gives "aaaa". An empty old text replaces nothing.
// Insert and Delete return the new length, and a count of -1 or one past the end deletes to the
// end. The bytes 0xC4 and 0xE4 are left unchanged by the case changes.
TEST(CString, TrimsAndEdits) {
  struct Case {
    const char* name;
    const char* input;
    std::function<int(CString&)> edit;
    const char* expected;
    int result;
  } cases[] = {
      {"TrimRight blanks", "ab \t\r\n", [](CString& s) { s.TrimRight(); return 0; }, "ab", 0},
      {"TrimRight keeps VT", "\v", [](CString& s) { s.TrimRight(); return 0; }, "\v", 0},
      {"TrimRight all", " \t ", [](CString& s) { s.TrimRight(); return 0; }, "", 0},
      {"TrimLeft blanks", "\r\n ab ", [](CString& s) { s.TrimLeft(); return 0; }, "ab ", 0},
      {"TrimLeft(char)", "xxaxb", [](CString& s) { s.TrimLeft('x'); return 0; }, "axb", 0},
      {"TrimRight(char)", "axbxx", [](CString& s) { s.TrimRight('x'); return 0; }, "axb", 0},
      {"TrimLeft(set)", "-=a=", [](CString& s) { s.TrimLeft("=-"); return 0; }, "a=", 0},
      {"TrimRight(set)", "=a-=", [](CString& s) { s.TrimRight("=-"); return 0; }, "=a", 0},
      {"Replace(char)", "a.b.c", [](CString& s) { return s.Replace('.', '/'); }, "a/b/c", 2},
      {"Replace(text)", "aXXbXXXc", [](CString& s) { return s.Replace("XX", "Y"); }, "aYbYXc",
       2},
      {"Replace never rescans", "aa", [](CString& s) { return s.Replace("a", "aa"); }, "aaaa",
       2},
      {"Replace with nothing", "abcabc", [](CString& s) { return s.Replace("b", ""); }, "acac",
       2},
      {"Replace empty old", "abc", [](CString& s) { return s.Replace("", "x"); }, "abc", 0},
      {"Replace absent", "abc", [](CString& s) { return s.Replace("z", "x"); }, "abc", 0},
      {"Insert(char)", "ac", [](CString& s) { return s.Insert(1, 'b'); }, "abc", 3},
      {"Insert at end", "ab", [](CString& s) { return s.Insert(2, 'c'); }, "abc", 3},
      {"Insert(text)", "ad", [](CString& s) { return s.Insert(1, "bc"); }, "abcd", 4},
      {"Delete", "abcdef", [](CString& s) { return s.Delete(1, 2); }, "adef", 4},
      {"Delete to end", "abcdef", [](CString& s) { return s.Delete(2, -1); }, "ab", 2},
      {"Delete past end", "abcdef", [](CString& s) { return s.Delete(4, 10); }, "abcd", 4},
      {"MakeLower", "AbC\xC4", [](CString& s) { s.MakeLower(); return 0; }, "abc\xC4", 0},
      {"MakeUpper", "aBc\xE4", [](CString& s) { s.MakeUpper(); return 0; }, "ABC\xE4", 0},
      {"Empty", "abc", [](CString& s) { s.Empty(); return s.IsEmpty() ? 1 : 0; }, "", 1},
  };
  for (const Case& c : cases) {
    CString s(c.input);
    EXPECT_EQ(c.edit(s), c.result) << c.name;
    EXPECT_EQ(Text(s), c.expected) << c.name;
  }
}

// Both arguments point into s's own text: a Mid copy of "a" and a pointer to "abc" at offset 3.
// Each 'a' in "abcabc" becomes "abc", which gives "abcbcabcbc", so Replace must read its arguments
// before it changes s. The shared copy keep must still read "abcabc".
TEST(CString, ReplaceTakesTextsFromItself) {
  CString s("abcabc");
  const CString keep(s);
  EXPECT_EQ(s.Replace(s.Mid(0, 1), s.c_str() + 3), 2);
  EXPECT_EQ(Text(s), "abcbcabcbc");
  EXPECT_EQ(Text(keep), "abcabc");
}

// GetBuffer(8) sets the length to 8. ReleaseBuffer() cuts at the first NUL, which gives 7 bytes,
// and after a NUL is written at index 2 it gives "12". ReleaseBuffer(4) sets the length to exactly
// 4, so the NULs are kept. GetBufferSetLength(1) leaves a NUL after its one byte.
TEST(CString, BufferLengthensAndReleases) {
  CString s("abc");
  char* buffer = s.GetBuffer(8);
  EXPECT_EQ(s.GetLength(), 8);
  std::memcpy(buffer, "1234567", 8);
  s.ReleaseBuffer();
  EXPECT_EQ(Text(s), "1234567");

  buffer = s.GetBuffer(0);
  buffer[2] = '\0';
  s.ReleaseBuffer(-1);
  EXPECT_EQ(Text(s), "12");

  s.ReleaseBuffer(4);
  EXPECT_EQ(Text(s), std::string("12\0\0", 4));

  buffer = s.GetBufferSetLength(1);
  EXPECT_EQ(s.GetLength(), 1);
  EXPECT_EQ(buffer[1], '\0');
}

// GetBuffer(0) on an empty string must hand out a writable block of its own, not the shared empty
// text, so writing to it cannot change every other empty string.
TEST(CString, GetBufferOfTheEmptyStringGivesAWritableBlock) {
  CString s;
  char* buffer = s.GetBuffer(0);
  EXPECT_NE(buffer, CString().c_str());
  buffer[0] = '\0';
  s.ReleaseBuffer();
  EXPECT_TRUE(s.IsEmpty());
}

// Formats into a 1024-byte array with snprintf, then checks that Format gives the same bytes with
// capacity equal to the length. Once the CString is destroyed, the recorder must have seen no
// TL_HOOK_REFUSED events.
template <class... Args>
void ExpectFormatLikeSnprintf(const char* format, Args... args) {
  char expected[1024];
  const int length = std::snprintf(expected, sizeof expected, format, args...);
  ASSERT_GE(length, 0);
  ASSERT_LT(length, static_cast<int>(sizeof expected));
  testsupport::PoolHookRecorder recorder;
  {
    CString s("earlier text");
    s.Format(format, args...);
    EXPECT_EQ(Text(s), std::string(expected, static_cast<std::size_t>(length))) << format;
    // Sized exactly, so a write past the text would hit the block's guard.
    EXPECT_EQ(s.capacity(), static_cast<std::size_t>(length)) << format;
  }
  EXPECT_EQ(recorder.Count(TL_HOOK_REFUSED), 0) << format << ": a block was damaged";
}

// The cases cover the extreme 64-bit integers, several floating-point forms, negative widths and
// precisions given with *, a wide string, and widths of 255, 256 and 300 whose output is far
// longer than the short text it replaces.
TEST(CString, FormatProducesWhatSnprintfProduces) {
  ExpectFormatLikeSnprintf("%lld", -9223372036854775807LL - 1);
  ExpectFormatLikeSnprintf("%llu", 18446744073709551615ULL);
  ExpectFormatLikeSnprintf("%E", 12345.678);
  ExpectFormatLikeSnprintf("%a", 3.0);
  ExpectFormatLikeSnprintf("%f", 1e300);
  ExpectFormatLikeSnprintf("%s=%d;%c%%", "key", 7, 'z');
  ExpectFormatLikeSnprintf("%*d|%-*d|", -6, 42, 4, 7);
  ExpectFormatLikeSnprintf("%.*f|%.*s", -1, 2.5, 3, "abcdef");
  ExpectFormatLikeSnprintf("%#x %o %p", 255u, 8u, static_cast<void*>(nullptr));
  ExpectFormatLikeSnprintf("%ls", L"wide");
  ExpectFormatLikeSnprintf("%300d|%s", 5, "longer than a short text");
  ExpectFormatLikeSnprintf("%255d", 5);
  ExpectFormatLikeSnprintf("%256d", 5);
}

// The arguments point at s's own text, so Format must read them before it replaces that text; the
// expected result is "abc-abc-3".
TEST(CString, FormatMayReadItsOwnText) {
  CString s("abc");
  s.Format("%s-%s-%d", s.c_str(), static_cast<const char*>(s), s.GetLength());
  EXPECT_EQ(Text(s), "abc-abc-3");
}

// An empty result switches s to the shared empty text instead of keeping a block of its own.
TEST(CString, FormatOfAnEmptyResultGivesTheEmptyString) {
  CString s("abc");
  s.Format("%s", "");
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_EQ(s.c_str(), CString().c_str());
}

// HashKey repeats hash = hash * 5 + byte, with each byte taken as a signed char. For example, "ab"
// gives 5*97+98 = 583 and "a\xB0" gives 485-80 = 405.
TEST(CString, HashIsFiveTimesPlusSignedByte) {
  EXPECT_EQ(HashKey(""), 0u);
  EXPECT_EQ(HashKey("a"), 97u);
  EXPECT_EQ(HashKey("ab"), 5u * 97u + 98u);
  // 0xB0 counts as -80.
  EXPECT_EQ(HashKey("\xB0"), static_cast<unsigned long>(-80L));
  EXPECT_EQ(HashKey("a\xB0"), 5u * 97u - 80u);
  EXPECT_EQ(HashKey(CString("ab")), HashKey("ab"));
}

// Eight threads each copy a shared 100-byte string and an unshareable one 2000 times. On each
// iteration exactly one thread appends to a copy, and that copy must detach without changing its
// source. At the end, GetBuffer(0) on the original returns the old pointer, which shows no copy
// still shares the block.
TEST(CString, CopiesOfOneStringOnEightThreads) {
  CString original(std::string(100, 'q').c_str());
  CString locked("locked text");
  locked.GetBuffer(0);  // unshareable: every copy takes its own text
  const char* before = original.c_str();
  std::atomic<int> wrong{0};
  testsupport::ThreadStartBarrier gang(8);
  gang.Run([&](int index) {
    const CString& shared = original;
    const CString& privateSource = locked;
    for (int i = 0; i < 2000; ++i) {
      CString copy(shared);
      CString second = copy;
      const CString own(privateSource);
      if (second.GetLength() != 100 || second.GetAt(99) != 'q') ++wrong;
      if (own.Compare("locked text") != 0) ++wrong;
      // The copy named copy must still hold 100 bytes after the append, because second detached
      // before it grew.
      if (i % 8 == index) {
        second += "x";
        if (copy.GetLength() != 100) ++wrong;
      }
    }
  });
  ASSERT_TRUE(gang.JoinFor());
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(original.GetBuffer(0), before) << "the count came back to one owner";
}

using CStringDeathTest = testing::Test;

// The threadsafe style re-runs the test binary for the death check, which fits a suite whose other
// tests start threads. Each pattern matches the assertion text for one bound.
TEST(CStringDeathTest, SetAtOutsideTheTextStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  CString s("hello");
  EXPECT_DEATH(s.SetAt(5, 'x'), "nIndex >= 0 && nIndex < GetLength\\(\\)");
  EXPECT_DEATH(s.SetAt(-1, 'x'), "nIndex >= 0");
}
