/*
 * Tests CTLIniFile, an INI reader and writer that keeps the raw text as loaded and maintains an
 * index over it that must follow every edit. Small helpers copy its CString results into
 * std::string, load text through init_dic, read values with kNone as the default, and collect a
 * section walk into pairs. ExpectMatchesReparse is the central check: it serialises an edited
 * object, loads that text into a fresh object, and compares every key and section lookup on both,
 * so a stale index position shows up as a mismatch. Later tests cover files, a write that fails
 * part way in a forked child, memory use on large loads, and code-page conversion under several
 * LANG settings.
 */
#include "util/xml/inifile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/ForkRunner.h"
#include "support/LangChildRunner.h"
#include "support/PoolPeakMeter.h"
#include "support/TempTree.h"
#include "util/CTLLangEncode.h"
#include "util/TLLocalLCE.h"

using namespace pendrel;
using testsupport::TempTree;

namespace {

// Default passed to every lookup by Get. No test text contains it, so a result equal to it means
// the key was not found, as distinct from an empty value.
const char* const kNone = "<none>";

// Builds the string from GetLength rather than stopping at the first zero byte.
std::string Str(const CString& text) { return std::string(text.c_str(), static_cast<std::size_t>(text.GetLength())); }

// Serialises the whole current text, including comments, blank lines and unindexed lines. Expected
// output is compared against this.
std::string Text(const CTLIniFile& ini) {
  CString text;
  ini.write_to_text(text);
  return Str(text);
}

// Replaces any earlier contents. The return value is the number of lines read, for example 2 for
// "[s]\nk=v", or a negative code for refused input.
int Load(CTLIniFile& ini, const std::string& text) {
  return ini.init_dic(text.data(), static_cast<int>(text.size()));
}

std::string Get(const CTLIniFile& ini, const char* section, const char* key) {
  return Str(ini.get_data(section, key, kNone));
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

// get_section calls the lambda once for each key line of the section, in text order. This lambda
// returns nothing, so the walk is never stopped early.
Pairs SectionKeys(const CTLIniFile& ini, const char* section) {
  Pairs keys;
  ini.get_section(section, [&](const CString& key, const CString& value) { keys.emplace_back(Str(key), Str(value)); });
  return keys;
}

// Every header and key line of a text, trimmed as the index takes them.
struct LineCollector {
  std::vector<std::string> sections;
  Pairs keys;  // section, key
  // ParseIni callback. For key lines, a and b bound the key inside text and name is the current
  // section. For header lines, name is the section itself. Returning true keeps the parse going.
  bool OnLine(int kind, const CString& name, const char* text, int a, int b, int, int) {
    // Trimming both sides mirrors lookups, which find "  Key One  " as "key one" but not as " key
    // one".
    CString trimmed = kind == INI_PARSE_KEY ? CString(text + a, b - a) : name;
    trimmed.TrimLeft();
    trimmed.TrimRight();
    // The owning section is trimmed the same way, so each probe names the section as a lookup
    // would accept it.
    CString section = name;
    section.TrimLeft();
    section.TrimRight();
    if (kind == INI_PARSE_HEADER) sections.push_back(Str(trimmed));
    if (kind == INI_PARSE_KEY) keys.emplace_back(Str(section), Str(trimmed));
    return true;
  }
};

// The edited object answers every lookup as a fresh load of its own text does, so the index
// followed every edit. Extra probes check names that should be gone.
void ExpectMatchesReparse(const CTLIniFile& ini, const Pairs& extra = {}) {
  const std::string text = Text(ini);
  CTLIniFile fresh;
  Load(fresh, text);
  // This is an ASSERT because, if the text changes when loaded, every later comparison would be
  // made against a different document.
  ASSERT_EQ(Text(fresh), text);
  LineCollector lines;
  // The final argument is 0. Every key line found, including duplicates and keys before any
  // header, becomes a probe looked up on both objects.
  CTLIniFile::ParseIni(text.data(), static_cast<int>(text.size()), IniParseFunc(&lines, &LineCollector::OnLine), 0);
  Pairs probes = lines.keys;
  probes.insert(probes.end(), extra.begin(), extra.end());
  for (const auto& [section, key] : probes)
    EXPECT_EQ(Get(ini, section.c_str(), key.c_str()), Get(fresh, section.c_str(), key.c_str()))
        << "[" << section << "] " << key << " in\n" << text;
  // Comparing walks also checks that each section's span and key order in the edited index match a
  // fresh load.
  for (const std::string& section : lines.sections)
    EXPECT_EQ(SectionKeys(ini, section.c_str()), SectionKeys(fresh, section.c_str())) << "[" << section << "]";
}

}  // namespace

// Names match case-insensitively but not with added spaces. A value is everything after the first
// '=', with its spaces kept. Lines starting with ';' or '#' are ignored, but those characters are
// kept in mid-line. Keys before any header are read under the empty name. A later duplicate
// section or key wins.
TEST(CTLIniFile, ParsesSmallTexts) {
  struct Row {
    const char* text;
    const char* section;
    const char* key;
    const char* expected;  // kNone: the default
  } const rows[] = {
      {"[MiXed Case]\n  Key One  =  spaced value  \n", "mixed case", "KEY ONE", "  spaced value  "},
      {"[MiXed Case]\n  Key One  =  spaced value  \n", "MIXED CASE", "key one", "  spaced value  "},
      {"[MiXed Case]\n  Key One  =  spaced value  \n", "mixed case", " key one", kNone},
      {"[MiXed Case]\n  Key One  =  spaced value  \n", " mixed case", "key one", kNone},
      {"[s]\nk=a;b#c\n", "s", "k", "a;b#c"},
      {"[s]\nk = v = w\n", "s", "k", " v = w"},
      {"[s]\n;k=1\n", "s", ";k", kNone},
      {"[s]\n;k=1\n", "s", "k", kNone},
      {"[s]\n#k=1\n", "s", "k", kNone},
      {"[s]\nk#x=1\n", "s", "k#x", kNone},
      {"[s]\nplain line\n", "s", "plain line", kNone},
      {"top=1\n[s]\nk=2\n", "", "top", "1"},
      {"top=1\n[s]\nk=2\n", "s", "top", kNone},
      {"[d]\nk=1\n[d]\nk=2\n", "d", "k", "2"},
      {"[h] x=1\n", "h", "[h] x", "1"},
      {"[s]\nk=v", "s", "k", "v"},
      {"[s]\r\nk=v\r\n", "s", "k", "v"},
      {"  [ Spaced ]  \nk=1\n", "spaced", "k", "1"},
      {"x [s]\nk=1\n", "", "k", "1"},
      {"[broken\nk=1\n", "", "k", "1"},
      {"[s]\n==x\n", "s", "", "=x"},
      {"[s]\nk=\n", "s", "k", ""},
      {"[a]\nk=1\n[b]\n", "b", "k", kNone},
  };
  // Each row gets a fresh object, so rows cannot affect each other.
  for (const Row& row : rows) {
    CTLIniFile ini;
    Load(ini, row.text);
    EXPECT_EQ(Get(ini, row.section, row.key), row.expected) << row.text << "[" << row.section << "] " << row.key;
  }
}

TEST(CTLIniFile, LoadingCountsLinesAndEndsTheTextWithALineFeed) {
  CTLIniFile ini;
  EXPECT_EQ(Load(ini, "[s]\nk=v"), 2);
  EXPECT_EQ(Text(ini), "[s]\nk=v\n");
  // init_dic_data appends to the current text and index instead of replacing them, and its count
  // covers only the new lines.
  EXPECT_EQ(ini.init_dic_data("j=w\n", 4), 1);
  EXPECT_EQ(Text(ini), "[s]\nk=v\nj=w\n");
  EXPECT_EQ(Get(ini, "", "j"), "w") << "appended keys before a header are read under the empty name";
  // A zero length appends nothing and returns 0, whatever the pointer holds.
  EXPECT_EQ(ini.init_dic_data("x", 0), 0);
  // Loading, whether replacing or appending, leaves the modified flag clear. Only edits set it.
  EXPECT_FALSE(ini.IsModified());

  EXPECT_EQ(Load(ini, ""), 0);
  EXPECT_EQ(Text(ini), "");
  EXPECT_EQ(Get(ini, "s", "k"), kNone);
}

TEST(CTLIniFile, ReadsNumbersAndCStringArguments) {
  CTLIniFile ini;
  Load(ini, "[n]\na=42\nb= -7x\nc=x\n");
  // The number comes from the leading part of the value, so " -7x" gives -7 and "x" gives 0. The
  // default string applies only when the key is absent.
  EXPECT_EQ(ini.get_data_long("n", "a", "0"), 42);
  EXPECT_EQ(ini.get_data_long("n", "b", "0"), -7);
  EXPECT_EQ(ini.get_data_long("n", "c", "5"), 0);
  EXPECT_EQ(ini.get_data_long("n", "missing", "5"), 5);
  EXPECT_EQ(Str(ini.get_self_data(CString("N"), CString("A"), CString("d"))), "42");
  // A null section yields the default, and a null default yields an empty string.
  EXPECT_EQ(Str(ini.get_data(nullptr, "a", "d")), "d");
  EXPECT_EQ(Str(ini.get_data("n", nullptr, nullptr)), "");
}

TEST(CTLIniFile, WalksTheKeysOfASection) {
  CTLIniFile ini;
  Load(ini, "top=0\n[s]\n  a  = 1 \n; c=9\nno equal\nb==2\n\n[t]\nc=3\n");
  // The walk skips comment lines, blank lines, lines without '=' and keys before any header. Key
  // names come trimmed, values keep their spaces, and "b==2" splits at the first '='.
  EXPECT_EQ(SectionKeys(ini, "S"), (Pairs{{"a", " 1 "}, {"b", "=2"}}));
  // A found section returns a number, 6 for this text. A missing section and the headerless part
  // both return 0xFFFFFFFF.
  EXPECT_EQ(ini.get_section("s", [](const CString&, const CString&) {}), 6u);
  EXPECT_EQ(ini.get_section("missing", [](const CString&, const CString&) {}), 0xFFFFFFFFu);
  EXPECT_EQ(ini.get_section("", [](const CString&, const CString&) {}), 0xFFFFFFFFu)
      << "the headerless part has no span";
  int calls = 0;
  ini.get_section("s", [&](const CString&, const CString&) { return ++calls == 1 ? -1 : 0; });
  EXPECT_EQ(calls, 1) << "a negative answer stops the walk";
}

// Each row: a text, values set in order, the text expected after them. After every row the
// index must agree with a fresh parse of the result.
TEST(CTLIniFile, SetsValuesInPlace) {
  struct Set {
    const char* section;
    const char* key;
    const char* value;
  };
  // The rows show these rules. A grown value keeps the lines around it. Setting "" cuts the line
  // after '='. Edits go to the last of two sections whose names differ only in case. A new key
  // goes after the section's last line, trailing comments included. An empty key is a no-op. A new
  // key under the empty name creates a "[]" section. CRLF endings are kept.
  struct Row {
    const char* text;
    std::vector<Set> sets;
    const char* expected;
  } const rows[] = {
      {"; head\n[a]\n; about k\nk=1\n\n  other = x  \n[b]\nj=2\n[c]\nz=3\n",
       {{"a", "k", "a much longer value"}},
       "; head\n[a]\n; about k\nk=a much longer value\n\n  other = x  \n[b]\nj=2\n[c]\nz=3\n"},
      {"[a]\nk=long value\n  other = x  \n[b]\nj=2\n",
       {{"A", "OTHER", ""}, {"a", "k", "2"}, {"b", "j", "9"}},
       "[a]\nk=2\n  other =\n[b]\nj=9\n"},
      {"[d]\nk=1\n[x]\n[D]\nk=2\n", {{"d", "k", "3"}, {"d", "new", "4"}}, "[d]\nk=1\n[x]\n[D]\nk=3\nnew=4\n"},
      {"[a]\nk=1\n\n; trailing comment of a\n[b]\nj=2\n",
       {{"a", "n", "new"}, {"b", "m", "v"}, {"Fresh", "key", "val"}},
       "[a]\nk=1\n\n; trailing comment of a\nn=new\n[b]\nj=2\nm=v\n[Fresh]\nkey=val\n"},
      {"[a]\nk=1\n", {{"a", "", ""}}, "[a]\nk=1\n"},
      {"[a]\nk=1\n", {{"empty", "", ""}, {"empty", "k", "v"}}, "[a]\nk=1\n[empty]\nk=v\n"},
      {"top=1\n[a]\nk=1\n", {{"", "top", "22"}, {"", "new", "n"}}, "top=22\n[a]\nk=1\n[]\nnew=n\n"},
      {"[s]\r\nk=v\r\nj=w\r\n", {{"s", "k", "longer"}}, "[s]\r\nk=longer\r\nj=w\r\n"},
  };
  for (const Row& row : rows) {
    CTLIniFile ini;
    Load(ini, row.text);
    // Each set must return true, mark the object modified, and keep the index in line with the new
    // text.
    for (const Set& set : row.sets) EXPECT_TRUE(ini._set_data(set.section, set.key, set.value));
    EXPECT_EQ(Text(ini), row.expected) << row.text;
    EXPECT_TRUE(ini.IsModified());
    ExpectMatchesReparse(ini);
  }

  // Sections after the grown line had to move, so this checks that their lookups were shifted and
  // still read the right values.
  CTLIniFile ini;
  Load(ini, rows[0].text);
  ASSERT_TRUE(ini._set_data("a", "k", "a much longer value"));
  EXPECT_EQ(Get(ini, "b", "j"), "2");
  EXPECT_EQ(Get(ini, "c", "z"), "3");
  EXPECT_EQ(Get(ini, "a", "other"), " x  ");
}

TEST(CTLIniFile, RemovesKeysSectionsAndEverything) {
  CTLIniFile ini;
  Load(ini, "top=0\n[a]\nk=1\nj=2\n; c\n\n[b]\nx=3\n[c]\ny=4\n");
  // A null value removes just that key's line. Removing it a second time returns false.
  ASSERT_TRUE(ini._set_data("a", "k", nullptr));
  EXPECT_EQ(Text(ini), "top=0\n[a]\nj=2\n; c\n\n[b]\nx=3\n[c]\ny=4\n");
  EXPECT_FALSE(ini._set_data("a", "k", nullptr)) << "already gone";
  ExpectMatchesReparse(ini, {{"a", "k"}});

  // A null key removes the header and everything up to the next header, including comments and
  // blank lines.
  ASSERT_TRUE(ini._set_data("A", nullptr, nullptr));
  EXPECT_EQ(Text(ini), "top=0\n[b]\nx=3\n[c]\ny=4\n");
  EXPECT_EQ(Get(ini, "a", "j"), kNone);
  EXPECT_EQ(Get(ini, "b", "x"), "3");
  ExpectMatchesReparse(ini, {{"a", "j"}});
  // empty_section on a section that no longer exists returns false.
  EXPECT_FALSE(ini.empty_section("a"));

  ASSERT_TRUE(ini.empty_section("c"));
  EXPECT_EQ(Text(ini), "top=0\n[b]\nx=3\n");
  ASSERT_TRUE(ini._set_data("b", "x", "5"));
  ExpectMatchesReparse(ini, {{"c", "y"}});

  // A null section clears the whole text, including headerless keys. Edits afterwards start from
  // empty text.
  ASSERT_TRUE(ini.empty_section(nullptr));
  EXPECT_EQ(Text(ini), "");
  EXPECT_EQ(Get(ini, "", "top"), kNone);
  EXPECT_EQ(Get(ini, "b", "x"), kNone);
  ASSERT_TRUE(ini._set_data("b", "x", "6"));
  EXPECT_EQ(Text(ini), "[b]\nx=6\n");

  Load(ini, "[h] x=1\r\ny=2\n[g]\n");
  // The line "[h] x=1" is both the header of h and a key named "[h] x". Removing the key keeps
  // "[h]" and its "\r\n" ending.
  ASSERT_TRUE(ini._set_data("h", "[h] x", nullptr));
  EXPECT_EQ(Text(ini), "[h]\r\ny=2\n[g]\n") << "the header stays when a key behind it goes";
  ExpectMatchesReparse(ini, {{"h", "[h] x"}});

  // Headers may be indented with spaces or a tab. Removing a section removes the header line from
  // its start, not only from the bracket.
  Load(ini, "a=1\n  [s]\nk=1\n\t[t]\nj=2\n");
  ASSERT_TRUE(ini.empty_section("t"));
  EXPECT_EQ(Text(ini), "a=1\n  [s]\nk=1\n") << "the indented header line goes whole";
  ASSERT_TRUE(ini.empty_section("s"));
  EXPECT_EQ(Text(ini), "a=1\n");
  ExpectMatchesReparse(ini, {{"s", "k"}, {"t", "j"}});
}

TEST(CTLIniFile, InsertsBeforeAnotherKey) {
  CTLIniFile ini;
  Load(ini, "[s]\na=1\n  b = 2\n[t]\nc=3\n");
  // The new line goes right before the anchor key, matched case-insensitively, and the call
  // returns 0.
  EXPECT_EQ(ini.InsertBefore("s", "n", "9", "B"), 0);
  EXPECT_EQ(Text(ini), "[s]\na=1\nn=9\n  b = 2\n[t]\nc=3\n");
  ExpectMatchesReparse(ini);

  // Inserting an existing key moves it: the old "  b = 2" line is removed and a fresh "b=7" line
  // is written before a.
  EXPECT_EQ(ini.InsertBefore("s", "b", "7", "a"), 0) << "the key moves";
  EXPECT_EQ(Text(ini), "[s]\nb=7\na=1\nn=9\n[t]\nc=3\n");
  ExpectMatchesReparse(ini);

  // An unknown anchor appends the line at the end of the section. An unknown section is created at
  // the end of the text.
  EXPECT_EQ(ini.InsertBefore("s", "z", "8", "not there"), 0);
  EXPECT_EQ(Text(ini), "[s]\nb=7\na=1\nn=9\nz=8\n[t]\nc=3\n");
  EXPECT_EQ(ini.InsertBefore("new", "k", "v", "x"), 0);
  EXPECT_EQ(Text(ini), "[s]\nb=7\na=1\nn=9\nz=8\n[t]\nc=3\n[new]\nk=v\n");
  ExpectMatchesReparse(ini);

  const std::string before = Text(ini);
  // Any null argument returns -1. A value containing a line break is refused before anything is
  // removed, so the text still equals before.
  EXPECT_EQ(ini.InsertBefore(nullptr, "k", "v", "a"), -1);
  EXPECT_EQ(ini.InsertBefore("s", nullptr, "v", "a"), -1);
  EXPECT_EQ(ini.InsertBefore("s", "k", nullptr, "a"), -1);
  EXPECT_EQ(ini.InsertBefore("s", "k", "v", nullptr), -1);
  EXPECT_EQ(ini.InsertBefore("s", "a", "bad\nvalue", "b"), -1) << "refused before the key is removed";
  EXPECT_EQ(Text(ini), before);
}

// A chain of edits over a text with every kind of line; the index must agree with a fresh
// parse after each one.
TEST(CTLIniFile, KeepsItsIndexThroughAChainOfEdits) {
  struct Edit {
    const char* section;
    const char* key;
    const char* value;
    const char* before;  // null: _set_data
  } const edits[] = {
      {"", "top", "longer top value", nullptr},
      {"one", "k", "1", nullptr},
      {"one", "k", "", nullptr},
      {"two", "x", "a value that grows quite a bit", nullptr},
      {"ONE", "added", "v", nullptr},
      {"two", "first", "f", "x"},
      {"one", "k", nullptr, nullptr},
      {"three", "t", "3", nullptr},
      {"two", "x", "s", nullptr},
      {"dup", "k", "last", nullptr},
      {"one", nullptr, nullptr, nullptr},
      {"", "top", nullptr, nullptr},
      {"two", "y", "before first", "first"},
      {"three", "u", "4", "t"},
  };
  // The text holds a comment before any header, a padded and indented header with CRLF endings, a
  // '#' line, a line with no '=', two sections differing only in case, and a header with a key on
  // the same line.
  CTLIniFile ini;
  Load(ini,
       "top=1\n; comment\n  [ One ]  \r\n k = v \r\n\n#x=1\n[two]\nx=2\nnoise\n[dup]\nk=a\n[Dup]\nk=b\n"
       "[tail] t=1\n");
  // Results of _set_data are not checked here. The requirement is only that the index agrees with
  // the text after every edit, removed keys included.
  for (const Edit& edit : edits) {
    if (edit.before != nullptr)
      EXPECT_EQ(ini.InsertBefore(edit.section, edit.key, edit.value, edit.before), 0);
    else
      ini._set_data(edit.section, edit.key, edit.value);
    SCOPED_TRACE(std::string("after [") + edit.section + "] " + (edit.key ? edit.key : "(null)"));
    ExpectMatchesReparse(ini, {{"one", "k"}, {"one", "added"}, {"", "top"}, {"dup", "k"}});
  }
  // The headerless key and section one are gone, "[tail] t=1" stays as written, and section three
  // is appended after it.
  EXPECT_EQ(Text(ini),
            "; comment\n[two]\ny=before first\nfirst=f\nx=s\nnoise\n[dup]\nk=a\n[Dup]\nk=last\n"
            "[tail] t=1\n[three]\nu=4\nt=3\n");
}

TEST(CTLIniFile, RefusesTextThatWouldBreakTheLines) {
  struct Row {
    const char* section;
    const char* key;
    const char* value;
  } const rows[] = {
      {"s", "k", "two\nlines"}, {"s", "k", "carriage\rreturn"}, {"s", "k=x", "v"},  {"s", "k;x", "v"},
      {"s", "#k", "v"},         {"s", "  [k]", "v"},            {"s", "k\n", "v"},  {"s]x", "k", "v"},
      {"s\n", "k", "v"},        {"s@@k", "k", "v"},             {"new\r", "k", "v"},
  };
  CTLIniFile ini;
  Load(ini, "[s]\nk=1\n");
  // Rejected cases are values with line breaks; keys containing '=' or ';', starting with '#',
  // looking like a header or ending in a line break; and sections containing ']', a line break or
  // "@@". Each refusal leaves the text and the flag untouched.
  for (const Row& row : rows) {
    EXPECT_FALSE(ini._set_data(row.section, row.key, row.value)) << row.section << " " << row.key;
    EXPECT_EQ(Text(ini), "[s]\nk=1\n");
    EXPECT_FALSE(ini.IsModified());
  }
  EXPECT_FALSE(ini._set_data(nullptr, "k", "v"));
}

// Lines too long for the packed fields stay in the text unindexed and never disturb their
// neighbours; edits that would need them are refused.
TEST(CTLIniFile, OversizedLinesAreNotIndexed) {
  const std::string bigValue(5 * 1024 * 1024, 'v');
  const std::string longKey(2000, 'k');
  const std::string text = "[a]\nbefore=1\nbig=short\nbig=" + bigValue + "\nmid=2\n" + longKey + "=x\nafter=3\n[b]\nz=4\n";
  CTLIniFile ini;
  Load(ini, text);
  EXPECT_EQ(Get(ini, "a", "before"), "1");
  // Although it is not indexed, the oversized later big= line still hides the earlier short one,
  // so the key reads as absent.
  EXPECT_EQ(Get(ini, "a", "big"), kNone) << "the earlier short line is not the one in force";
  EXPECT_EQ(Get(ini, "a", "mid"), "2");
  EXPECT_EQ(Get(ini, "a", longKey.c_str()), kNone);
  EXPECT_EQ(Get(ini, "a", "after"), "3");
  EXPECT_EQ(Get(ini, "b", "z"), "4");

  // Edits that would need a line beyond the limits are refused, leaving the text unchanged and the
  // flag clear.
  EXPECT_FALSE(ini._set_data("a", "mid", (bigValue).c_str()));
  EXPECT_FALSE(ini._set_data("b", longKey.c_str(), "v"));
  EXPECT_EQ(ini.InsertBefore("a", "x", bigValue.c_str(), "mid"), -1);
  EXPECT_EQ(Text(ini), text);
  EXPECT_FALSE(ini.IsModified());

  // Indexed lines on both sides of the oversized ones can still be edited, and the oversized lines
  // survive unchanged in the edited text.
  ASSERT_TRUE(ini._set_data("a", "before", "11"));
  ASSERT_TRUE(ini._set_data("a", "after", "33"));
  ASSERT_TRUE(ini._set_data("b", "z", "44"));
  EXPECT_EQ(Get(ini, "a", "mid"), "2");
  EXPECT_EQ(Get(ini, "a", "after"), "33");
  EXPECT_EQ(Get(ini, "b", "z"), "44");
  const std::string edited = Text(ini);
  EXPECT_NE(edited.find("\nbig=" + bigValue + "\n"), std::string::npos);
  EXPECT_NE(edited.find("\n" + longKey + "=x\n"), std::string::npos);

  // A key and value exactly at INI_MAX_KEY_LENGTH and INI_MAX_VALUE_LENGTH are accepted and read
  // back whole.
  const std::string limitValue(INI_MAX_VALUE_LENGTH, 'w');
  const std::string limitKey(INI_MAX_KEY_LENGTH, 'q');
  ASSERT_TRUE(ini._set_data("b", limitKey.c_str(), limitValue.c_str()));
  EXPECT_EQ(Str(ini.get_data("b", limitKey.c_str(), "")), limitValue);
  ASSERT_TRUE(ini._set_data("b", "z", "4"));
  EXPECT_EQ(Get(ini, "b", "z"), "4");
}

TEST(CTLIniFile, CombinesTheKeysOfAnotherText) {
  CTLIniFile ini;
  Load(ini, "[a]\nk=1\n[b]\nj=2\n");
  const std::string other = "[ A ]\n k = new \n[c]\nm=3\nno key\n; x=1";
  // parse_combine sets each key of the other text on this object. Section and key are trimmed and
  // matched case-insensitively, the value keeps its spaces, and comment lines and lines without
  // '=' are ignored.
  CTLIniFile::ParseIni(other.data(), static_cast<int>(other.size()), IniParseFunc(&ini, &CTLIniFile::parse_combine), 0);
  EXPECT_EQ(Text(ini), "[a]\nk= new \n[b]\nj=2\n[c]\nm=3\n");
}

TEST(CTLIniFile, EditsTextDirectlyAndShiftsPositions) {
  CTLIniFile ini;
  Load(ini, "[a]\nk=1\n[b]\nj=2\n");
  // A negative position, a range running past the end of the 16-byte text, and null data are all
  // refused.
  EXPECT_FALSE(ini.AddNewData(-1, 0, "x", 1));
  EXPECT_FALSE(ini.AddNewData(15, 2, "x", 1));
  EXPECT_FALSE(ini.AddNewData(0, 0, nullptr, 1));
  ASSERT_TRUE(ini.AddNewData(8, 0, "x=9\n", 4));
  // AddNewData changes only the text. UpdateOffset(8, 4) then shifts the index so that the span of
  // a covers x=9 and [b] is found 4 bytes later.
  ini.UpdateOffset(8, 4);
  EXPECT_EQ(Text(ini), "[a]\nk=1\nx=9\n[b]\nj=2\n");
  EXPECT_EQ(Get(ini, "b", "j"), "2");
  EXPECT_EQ(SectionKeys(ini, "a"), (Pairs{{"k", "1"}, {"x", "9"}})) << "the span of a grew";
}

TEST(CTLIniFile, WideTextIsRefusedWithoutChange) {
  CTLIniFile ini;
  Load(ini, "[s]\nk=v\n");
  const unsigned short wide[] = {'[', 'x', ']', '\n', 0};
  // A wide buffer is refused with -2, and the previous text and index stay in effect.
  EXPECT_EQ(ini.init_dic(wide, 4), -2);
  EXPECT_EQ(Text(ini), "[s]\nk=v\n");
  EXPECT_EQ(Get(ini, "s", "k"), "v");
}

TEST(CTLIniFile, LoadsFilesAndReportsMissingAndUnreadableOnes) {
  TempTree tree;
  ASSERT_TRUE(tree.MakeFile("conf.ini", "[s]\nk=v\n"));
  ASSERT_TRUE(tree.Make({"folder/"}));
  CTLIniFile ini;
  // Null, empty and directory paths give -1 and load nothing.
  EXPECT_EQ(ini.init_dic_from_file(nullptr), -1);
  EXPECT_EQ(ini.init_dic_from_file(""), -1);
  EXPECT_EQ(ini.init_dic_from_file(tree.Path("folder").c_str()), -1);
  EXPECT_EQ(Text(ini), "");

  // A readable file returns its line count and records its path. A file without a language
  // declaration has no encoding object.
  EXPECT_EQ(ini.init_dic_from_file(tree.Path("conf.ini").c_str()), 2);
  EXPECT_EQ(Get(ini, "s", "k"), "v");
  EXPECT_EQ(Str(ini.GetPath()), tree.Path("conf.ini"));
  EXPECT_EQ(ini.GetLangEncode(), nullptr);

  CTLIniFile constructed(tree.Path("conf.ini").c_str());
  EXPECT_EQ(Get(constructed, "S", "K"), "v");

  const std::string missing = tree.Path("new/missing.ini");
  // A missing file returns -2 but stores the path and empties the text, so write_to_file(nullptr)
  // can create the file once its folder exists.
  EXPECT_EQ(ini.init_dic_from_file(missing.c_str()), -2);
  EXPECT_EQ(Text(ini), "");
  EXPECT_EQ(Str(ini.GetPath()), missing);
  ASSERT_TRUE(tree.Make({"new/"}));
  ASSERT_TRUE(ini._set_data("s", "k", "created"));
  EXPECT_TRUE(ini.write_to_file(nullptr));
  EXPECT_EQ(tree.Read("new/missing.ini"), "[s]\nk=created\n");
}

TEST(CTLIniFile, WritesTheStoredFileOnlyWhenModified) {
  TempTree tree;
  ASSERT_TRUE(tree.MakeFile("conf.ini", "[s]\nk=v\n"));
  CTLIniFile ini(tree.Path("conf.ini").c_str());
  ASSERT_TRUE(tree.MakeFile("conf.ini", "changed behind our back\n"));
  // The object is unmodified, so the call reports success without writing, and the file keeps the
  // outside change.
  EXPECT_TRUE(ini.write_to_file(nullptr));
  EXPECT_EQ(tree.Read("conf.ini"), "changed behind our back\n");

  ASSERT_TRUE(ini._set_data("s", "k", "w"));
  EXPECT_TRUE(ini.write_to_file(nullptr));
  EXPECT_EQ(tree.Read("conf.ini"), "[s]\nk=w\n");
  // A successful write clears the modified flag.
  EXPECT_FALSE(ini.IsModified());

  // An empty path fails, and a different path writes a copy.
  EXPECT_FALSE(ini.write_to_file(""));
  EXPECT_TRUE(ini.write_to_file(tree.Path("copy.ini").c_str()));
  EXPECT_EQ(tree.Read("copy.ini"), "[s]\nk=w\n");

  CTLSmartBuffer buffer;
  buffer.AppendData("x", 1, 0);
  // The text is appended after the existing "x", and the call returns the 9 bytes written.
  EXPECT_EQ(ini.write_to_buffer(buffer), 9);
  int length = 0;
  const char* data = buffer.GetDataBuffer(length);
  EXPECT_EQ(std::string(data, static_cast<std::size_t>(length)), "x[s]\nk=w\n");

  CTLIniFile fromMemory;
  Load(fromMemory, "[m]\nk=1\n");
  fromMemory._set_data("m", "k", "2");
  EXPECT_FALSE(fromMemory.write_to_file(nullptr)) << "no stored path";
  EXPECT_TRUE(fromMemory.IsModified());
}

TEST(CTLIniFile, AFailedWriteLeavesTheOldFileTextAndFlag) {
  TempTree tree;
  const std::string old = "[s]\nk=old\n";
  ASSERT_TRUE(tree.MakeFile("conf.ini", old));
  CTLIniFile ini(tree.Path("conf.ini").c_str());
  ASSERT_TRUE(ini._set_data("s", "k", std::string(4096, 'n').c_str()));
  const std::string edited = Text(ini);

  // The disk fills up after 100 bytes: the write fails half way.
  const testsupport::ChildResult result = testsupport::RunInChild([&] {
    // SIGXFSZ is ignored, so exceeding the file size limit makes the write return an error instead
    // of killing the child.
    std::signal(SIGXFSZ, SIG_IGN);
    // Caps files the child writes at 100 bytes, which the 4096-byte value is sure to pass.
    const rlimit limit{100, 100};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
    // Each failed check returns its own exit code, so the parent's exit-code check can tell which
    // one broke.
    if (ini.write_to_file(nullptr)) return 11;
    if (!ini.IsModified()) return 12;
    return Text(ini) == edited ? 0 : 13;
  });
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.ExitCode(), 0);
  // The write happened in the child, and the file still holds the old content after it failed.
  EXPECT_EQ(tree.Read("conf.ini"), old);

  // A path in a folder that does not exist fails and leaves the object modified.
  EXPECT_FALSE(ini.write_to_file(tree.Path("no/such/folder/x.ini").c_str()));
  EXPECT_TRUE(ini.IsModified());
  EXPECT_TRUE(ini.write_to_file(nullptr));
  EXPECT_EQ(tree.Read("conf.ini"), edited);
  EXPECT_EQ(tree.Names(), std::vector<std::string>{"conf.ini"}) << "no temporary file left";
}

namespace {

// A broker list of count keys in one section, numbered in the order given.
std::string BrokerList(const std::vector<int>& numbers, const std::string& extraLines = "") {
  std::string text = "[server_list]\n";
  text.reserve(numbers.size() * 24 + extraLines.size());
  for (int number : numbers) {
    const std::string digits = std::to_string(number);
    // Each line reads "brokerN=N", so every key's expected value is its own number.
    text.append("broker").append(digits).append(1, '=').append(digits).append(1, '\n');
  }
  return text.append(extraLines);
}

std::vector<int> Numbers(int count) {
  std::vector<int> numbers(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) numbers[static_cast<std::size_t>(i)] = i;
  return numbers;
}

}  // namespace

// The broker service's list is written to server.ini and read back through this index, as are
// the user's trade files. Whatever the order of many keys (the index keeps them by length, then
// bytes, so a list numbered downwards once moved every record on each line), a load keeps the
// text whole, the last line of each key, the section's lines in order, and costs a few times
// the text.
TEST(CTLIniFile, ALoadOfManyKeysKeepsTheLastLineOfEachWithinAFewTimesItsText) {
  const auto downwards = [](int count) {
    std::vector<int> numbers = Numbers(count);
    std::reverse(numbers.begin(), numbers.end());
    return numbers;
  };
  std::vector<int> shuffled = Numbers(80000);
  // A fixed seed makes the shuffled order the same on every run.
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(228));
  std::vector<int> twice = Numbers(80000);
  const std::vector<int> back = downwards(80000);
  // Every key appears twice, first in upward order and again in downward order, with the same
  // value both times.
  twice.insert(twice.end(), back.begin(), back.end());
  // One byte over INI_MAX_VALUE_LENGTH, so this last broker7 line is not indexed, yet it hides the
  // earlier broker7 line and the key reads as absent.
  const std::string overlong = "broker7=" + std::string(INI_MAX_VALUE_LENGTH + 1, 'x') + "\n";
  const auto asNumbered = [](int n) { return std::to_string(n); };
  struct Row {
    const char* name;
    int keys;
    std::string text;
    std::function<std::string(int)> expected;  // a key's value as read back
  } const rows[] = {
      {"numbered downwards", 160000, BrokerList(downwards(160000)), asNumbered},
      {"numbered upwards", 80000, BrokerList(Numbers(80000)), asNumbered},
      {"shuffled", 80000, BrokerList(shuffled), asNumbered},
      {"every key twice", 80000, BrokerList(twice), asNumbered},
      {"an overlong last line", 80000, BrokerList(back, overlong),
       [](int n) { return n == 7 ? std::string(kNone) : std::to_string(n); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CTLIniFile ini;
    long long peak = 0;
    {
      testsupport::PoolPeakMeter meter;
      Load(ini, row.text);
      peak = meter.Peak();
    }
    // Peak pool use during the load must stay within six times the text size.
    EXPECT_LE(peak, 6 * static_cast<long long>(row.text.size()));
    EXPECT_EQ(Text(ini), row.text);
    int wrong = 0;
    // Samples keys 0, 7, 14 and so on, counting any whose value differs from the expected one.
    for (int n = 0; n < row.keys; n += 7)
      wrong += Get(ini, "server_list", ("broker" + std::to_string(n)).c_str()) != row.expected(n);
    EXPECT_EQ(Get(ini, "server_list", "broker7"), row.expected(7));
    EXPECT_EQ(wrong, 0);
    int walked = 0;
    bool inOrder = true;
    ini.get_section("server_list", [&](const CString& key, const CString&) {
      // Offset 14 is the length of "[server_list]\n", so the substring is the first key name in
      // the text.
      inOrder = inOrder && (walked > 0 || Str(key) == row.text.substr(14, row.text.find('=') - 14));
      ++walked;
    });
    EXPECT_TRUE(inOrder) << "the walk starts at the first line";
    // The text's line feeds less one for the header: each broker line, duplicates and the overlong
    // line included, produces one call.
    EXPECT_EQ(walked, static_cast<int>(std::count(row.text.begin(), row.text.end(), '\n')) - 1);

    // An edit on the large index must still work, and a later load must replace all of it.
    ASSERT_TRUE(ini._set_data("server_list", "broker1", "edited"));
    EXPECT_EQ(Get(ini, "server_list", "broker1"), "edited");
    EXPECT_EQ(Get(ini, "server_list", "broker2"), row.expected(2));
    Load(ini, "[s]\nk=v\n");
    EXPECT_EQ(Get(ini, "s", "k"), "v") << "a good text reads after the large one";
    EXPECT_EQ(Get(ini, "server_list", "broker2"), kNone);
  }
}

namespace {

const std::string kGbk = "\xD6\xD0\xCE\xC4";
const std::string kBig5 = "\xA4\xA4\xA4\xE5";
const std::string kUtf8 = "\xE4\xB8\xAD\xE6\x96\x87";

}  // namespace

// Checked in a child whose LANG makes the local language the expectation ("936" or "950").
TEST(CTLIniFileChild, ConvertsDeclaredTextToLocalAndBack) {
  // This returns null in an ordinary run, so the test only runs when launched by the parent test
  // below.
  const char* expectation = testsupport::LangChildExpectation();
  if (expectation == nullptr) GTEST_SKIP() << "runs only as a child";
  const bool big5 = std::string(expectation) == "950";
  ASSERT_EQ(GetLocalCodePage(), big5 ? 950 : 936);
  const std::string local = big5 ? kBig5 : kGbk;
  TempTree tree;
  // The first line declares the text's language. Loading converts the value to the local form, and
  // writing converts it back to the declared form.
  const std::string declared = "#@language=zh_CN.utf-8\n[s]\nk=" + kUtf8 + "\n";
  const std::string plain = "[s]\nk=" + kGbk + "\n";
  ASSERT_TRUE(tree.MakeFile("utf8.ini", declared));
  ASSERT_TRUE(tree.MakeFile("plain.ini", plain));

  CTLIniFile ini(tree.Path("utf8.ini").c_str());
  EXPECT_EQ(Get(ini, "s", "k"), local);
  // The text in memory, declaration line included, holds the local form. write_to_buffer gives
  // back the declared bytes.
  EXPECT_EQ(Text(ini), "#@language=zh_CN.utf-8\n[s]\nk=" + local + "\n");
  ASSERT_NE(ini.GetLangEncode(), nullptr);
  EXPECT_EQ(ini.GetLangEncode()->m_nCodePage, 65001);
  CTLSmartBuffer buffer;
  ini.write_to_buffer(buffer);
  int length = 0;
  const char* data = buffer.GetDataBuffer(length);
  EXPECT_EQ(std::string(data, static_cast<std::size_t>(length)), declared);
  // A key set in the local form is converted as well when the file is written.
  ASSERT_TRUE(ini._set_data("s", "n", local.c_str()));
  ASSERT_TRUE(ini.write_to_file(nullptr));
  EXPECT_EQ(tree.Read("utf8.ini"), declared + "n=" + kUtf8 + "\n");

  CTLIniFile gbk(tree.Path("plain.ini").c_str());
  EXPECT_EQ(Get(gbk, "s", "k"), local);
  ASSERT_TRUE(gbk.write_to_file(tree.Path("plain-out.ini").c_str()));
  EXPECT_EQ(tree.Read("plain-out.ini"), plain) << "undeclared text goes back as GBK";
}

TEST(CTLIniFile, ConvertsDeclaredTextToTheLocalCodePageAndBack) {
  struct Row {
    const char* lang;
    const char* expectation;
  } const rows[] = {{nullptr, "936"}, {"C", "936"}, {"POSIX", "936"}, {"zh_TW.UTF-8", "950"}};
  // Runs the child test in a separate process under each LANG, where null means unset. The C and
  // POSIX rows expect the same result as unset.
  for (const Row& row : rows)
    EXPECT_EQ(testsupport::RunTestUnderLang(row.lang, "CTLIniFileChild.ConvertsDeclaredTextToLocalAndBack",
                                            row.expectation),
              0)
        << (row.lang != nullptr ? row.lang : "(unset)");
}
