#include "util/mfcport/TLBasicString.h"

#include <gtest/gtest.h>

#include "support/StringThrowCases.h"

#include <map>
#include <stdexcept>
#include <string>

#include "mem/TLAllocator.h"

using namespace pendrel;

namespace {

unsigned long Allocations() {
  unsigned long allocations = 0, releases = 0, requested = 0, released = 0;
  TL_GetOperationInfo(allocations, releases, requested, released);
  return allocations;
}

std::string Text(const tlstring& s) {
  return std::string(s.data(), s.size());
}

tlwstring Wide(const char* ascii) {
  tlwstring result;
  for (; *ascii != '\0'; ++ascii) result.push_back(static_cast<unsigned char>(*ascii));
  return result;
}

}  // namespace

TEST(TLBasicString, IsOnePointerAndEmptyStringsShareOneRepresentation) {
  static_assert(sizeof(tlstring) == sizeof(void*));
  const tlstring a;
  const tlstring b(static_cast<const char*>(nullptr));
  const tlstring c("");
  const tlstring d("abc", 0);
  EXPECT_EQ(a.c_str(), b.c_str());
  EXPECT_EQ(a.c_str(), c.c_str());
  EXPECT_EQ(a.c_str(), d.c_str());
  EXPECT_EQ(a.capacity(), 0u);
  EXPECT_EQ(a.c_str()[0], '\0');
  EXPECT_EQ(tlwstring().c_str()[0], 0);
}

TEST(TLBasicString, CopiesShareWithoutAllocating) {
  tlstring original("shared text");
  const unsigned long before = Allocations();
  tlstring copy(original);
  tlstring assigned;
  assigned = copy;
  EXPECT_EQ(Allocations(), before);
  EXPECT_EQ(copy.c_str(), original.c_str());
  EXPECT_EQ(assigned.c_str(), original.c_str());
}

TEST(TLBasicString, EditOfACopyLeavesTheOthersAlone) {
  const tlstring original("abcdef");
  struct Case {
    const char* name;
    void (*edit)(tlstring&);
    const char* expected;
  } cases[] = {
      {"append", [](tlstring& s) { s.append("gh"); }, "abcdefgh"},
      {"insert", [](tlstring& s) { s.insert(1, "XY"); }, "aXYbcdef"},
      {"erase", [](tlstring& s) { s.erase(1, 2); }, "adef"},
      {"replace", [](tlstring& s) { s.replace(0, 3, "Z"); }, "Zdef"},
      {"resize", [](tlstring& s) { s.resize(2); }, "ab"},
      {"clear", [](tlstring& s) { s.clear(); }, ""},
      {"assign", [](tlstring& s) { s = "new"; }, "new"},
      {"operator[]", [](tlstring& s) { s[0] = 'Q'; }, "Qbcdef"},
      {"begin", [](tlstring& s) { *s.begin() = 'R'; }, "Rbcdef"},
      {"data", [](tlstring& s) { s.data()[5] = 'S'; }, "abcdeS"},
      {"reserve", [](tlstring& s) { s.reserve(100); }, "abcdef"},
  };
  for (const Case& c : cases) {
    tlstring copy(original);
    tlstring second(original);
    c.edit(copy);
    EXPECT_EQ(Text(copy), c.expected) << c.name;
    EXPECT_EQ(Text(original), "abcdef") << c.name;
    EXPECT_EQ(Text(second), "abcdef") << c.name;
  }
}

TEST(TLBasicString, WritableAccessMakesLaterCopiesPrivateUntilTheNextEdit) {
  tlstring s("abc");
  char* write = s.data();
  const tlstring copy(s);
  EXPECT_NE(copy.c_str(), s.c_str());
  write[0] = 'x';
  EXPECT_EQ(Text(copy), "abc");
  EXPECT_EQ(Text(s), "xbc");

  s.append("d");  // an edit makes it shareable again
  const tlstring later(s);
  EXPECT_EQ(later.c_str(), s.c_str());
}

TEST(TLBasicString, WritableAccessToAnEmptyStringNeverTouchesTheSharedEmptyText) {
  tlstring s;
  char* write = s.data();
  EXPECT_NE(write, tlstring().c_str());
  write[0] = '\0';
  EXPECT_EQ(tlstring().c_str()[0], '\0');
}

TEST(TLBasicString, SoleOwnerEditsInPlace) {
  tlstring s;
  s.reserve(32);
  s = "abc";
  const char* before = s.c_str();
  s.append("def");
  s.insert(0, "x");
  s.erase(0, 1);
  EXPECT_EQ(s.c_str(), before);
  EXPECT_EQ(Text(s), "abcdef");
}

TEST(TLBasicString, GrowthDoublesForSmallIncrements) {
  tlstring s(10, 'a');
  EXPECT_EQ(s.capacity(), 10u);
  s.append(5, 'b');  // 10 < 15 < 20
  EXPECT_EQ(s.capacity(), 20u);
  s.append(30, 'c');  // 45 is at least twice 20
  EXPECT_EQ(s.capacity(), 45u);
  EXPECT_EQ(s.size(), 45u);
}

TEST(TLBasicString, ArgumentsMayPointIntoTheStringItself) {
  tlstring s("abcdef");
  s.append(s.c_str() + 2, 3);
  EXPECT_EQ(Text(s), "abcdefcde");

  tlstring t;
  t.reserve(64);
  t = "0123456789";
  t.insert(2, t.c_str() + 5, 4);
  EXPECT_EQ(Text(t), "01567823456789");
  t.replace(0, 4, t.c_str() + 10, 4);
  EXPECT_EQ(Text(t), "6789" "7823456789");
  t.assign(t.c_str() + 4);
  EXPECT_EQ(Text(t), "7823456789");
}

TEST(TLBasicString, BadPositionsAndLengthsThrowAndLeaveTheStringAlone) {
  const std::vector<StringThrowCase<tlstring>> cases = {
      {"at", [](tlstring& s) { (void)s.at(5); }, true, "basic_string::at"},
      {"substr", [](tlstring& s) { (void)s.substr(6); }, true, "basic_string::substr"},
      {"insert", [](tlstring& s) { s.insert(6, "x"); }, true, "basic_string::insert"},
      {"erase", [](tlstring& s) { s.erase(6); }, true, "basic_string::erase"},
      {"replace", [](tlstring& s) { s.replace(6, 1, "x"); }, true, "basic_string::replace"},
      {"compare", [](tlstring& s) { (void)s.compare(6, 1, "x", 1); }, true,
       "basic_string::compare"},
      {"resize", [](tlstring& s) { s.resize(s.max_size() + 1); }, false, "basic_string::resize"},
      {"reserve", [](tlstring& s) { s.reserve(s.max_size() + 1); }, false,
       "basic_string::reserve"},
      {"append", [](tlstring& s) { s.append(s.max_size(), 'x'); }, false,
       "basic_string::append"},
      {"fill insert", [](tlstring& s) { s.insert(0, s.max_size(), 'x'); }, false,
       "basic_string::_M_replace_aux"},
  };
  ExpectEachThrowsAndKeepsText(cases, [](const tlstring& s) { return Text(s); });
  EXPECT_THROW(tlstring(tlstring().max_size() + 1, 'x'), std::length_error);
}

TEST(TLBasicString, SearchesOverTheWholeLength) {
  const tlstring s("abcabc\0xa", 9);
  struct Case {
    const char* name;
    std::size_t got;
    std::size_t expected;
  } cases[] = {
      {"find text", s.find("bc"), 1},
      {"find text from", s.find("bc", 2), 4},
      {"find past a NUL", s.find("xa"), 7},
      {"find missing", s.find("cb"), tlstring::npos},
      {"find empty at end", s.find("", 9), 9},
      {"find empty past end", s.find("", 10), tlstring::npos},
      {"find char", s.find('c', 3), 5},
      {"rfind text", s.rfind("abc"), 3},
      {"rfind text before", s.rfind("abc", 2), 0},
      {"rfind char", s.rfind('a'), 8},
      {"first of", s.find_first_of("cx"), 2},
      {"last of", s.find_last_of("cb"), 5},
      {"first not of", s.find_first_not_of("ab"), 2},
      {"last not of", s.find_last_not_of("a"), 7},
      {"first of empty set", s.find_first_of(""), tlstring::npos},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

TEST(TLBasicString, ComparesAsUnsignedUnitsAndOrdersMaps) {
  EXPECT_LT(tlstring("abc"), tlstring("abd"));
  EXPECT_LT(tlstring("ab"), tlstring("abc"));
  EXPECT_GT(tlstring("\xB0"), tlstring("z"));
  EXPECT_EQ(tlstring("a\0b", 3), tlstring("a\0b", 3));
  EXPECT_NE(tlstring("a\0b", 3), tlstring("a\0c", 3));
  EXPECT_TRUE(tlstring("abc") == "abc");
  EXPECT_TRUE("abc" == tlstring("abc"));
  EXPECT_EQ(Text(tlstring("ab") + "cd" + 'e'), "abcde");
  EXPECT_EQ(Text("x" + tlstring("y")), "xy");

  std::map<tlstring, int> ordered{{"b", 2}, {"a", 1}, {"c", 3}};
  EXPECT_EQ(Text(ordered.begin()->first), "a");
}

TEST(TLBasicString, SixteenBitTextWorksTheSameWay) {
  tlwstring s = Wide("hello world");
  tlwstring copy(s);
  EXPECT_EQ(copy.c_str(), s.c_str());
  copy.replace(0, 5, Wide("HELLO"));
  EXPECT_EQ(s, Wide("hello world"));
  EXPECT_EQ(copy, Wide("HELLO world"));
  EXPECT_EQ(s.find(Wide("world")), 6u);
  EXPECT_EQ(s.rfind(static_cast<unsigned short>('o')), 7u);
  const unsigned short high[] = {0xFFFE, 0};
  EXPECT_GT(tlwstring(high), s);
  EXPECT_EQ(s.c_str()[s.size()], 0);
  EXPECT_EQ(tlwstring(3, 0x4E2D).size(), 3u);
}

TEST(TLBasicString, ReleasesEveryBlock) {
  unsigned long allocations = 0, releases = 0, requested = 0, released = 0;
  TL_GetOperationInfo(allocations, releases, requested, released);
  const unsigned long liveBefore = allocations - releases;
  {
    tlstring a("some text");
    tlstring b(a);
    b += "more";
    tlstring c(b);
    c.data()[0] = 'x';
    tlstring d(c);
    tlwstring w = Wide("wide");
  }
  TL_GetOperationInfo(allocations, releases, requested, released);
  EXPECT_EQ(allocations - releases, liveBefore);
}
