/*
 * Tests registering ini-style files as named string sources and looking texts up by id and source
 * name through TL_LoadString and the CString helpers. Each test writes its files with the
 * fixture's Write, registers them with TL_LoadStringSource, and then checks lookups. The tests
 * show that texts are unescaped when loaded, cached for the life of the process and matched on the
 * id without regard to case. Registrations outlive each test, so every test uses source names no
 * other test uses.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/TempTree.h"
#include "util/CStringSource.h"
#include "util/mfcport/CString.h"

using pendrel::CString;
using pendrel::TL_LoadString;
using pendrel::TL_LoadStringSource;

namespace {

// Sources are process-wide and never unregistered: every test registers names of its own.
class CStringSource : public ::testing::Test {
 protected:
  // Creates or overwrites the named file in the temporary tree and returns its full path, ready to
  // pass to TL_LoadStringSource.
  std::string Write(const std::string& name, const std::string& text) {
    tree_.MakeFile(name, text);
    return tree_.Path(name);
  }
  testsupport::TempTree tree_;
};

}  // namespace

// A name registers once and returns 1; registering a second path under the same name returns 0 and
// the first file's texts stay in place.
TEST_F(CStringSource, RegistersANameOnceWithoutReadingTheSecondPath) {
  const std::string first = Write("first.ini", "[once]\n1=first\n");
  const std::string second = Write("second.ini", "[once]\n1=second\n");
  EXPECT_EQ(TL_LoadStringSource(first.c_str(), "once"), 1);
  EXPECT_EQ(TL_LoadStringSource(second.c_str(), "once"), 0);
  EXPECT_STREQ(TL_LoadString("1", "once"), "first");

  // A null path, an empty or null name, a missing file and an empty file each return 0, and the
  // name of the missing file later yields no texts.
  EXPECT_EQ(TL_LoadStringSource(nullptr, "nopath"), 0);
  EXPECT_EQ(TL_LoadStringSource(first.c_str(), ""), 0);
  EXPECT_EQ(TL_LoadStringSource(first.c_str(), nullptr), 0);
  EXPECT_EQ(TL_LoadStringSource(tree_.Path("missing.ini").c_str(), "missing"), 0);
  EXPECT_EQ(TL_LoadStringSource(Write("empty.ini", "").c_str(), "emptyfile"), 0);
  EXPECT_EQ(TL_LoadString("1", "missing"), nullptr);
}

// The escapes \t, \\, \n and \r become their characters, while an unknown escape such as \q and a
// lone backslash at the end of a value are kept exactly as written.
TEST_F(CStringSource, UnescapesTextsOnLoad) {
  const std::string path = Write("esc.ini",
                                 "[esc]\n"
                                 "tab=a\\tb\n"
                                 "all=1\\\\2\\n3\\r4\n"
                                 "other=x\\qy\n"
                                 "lone=end\\\n");
  ASSERT_EQ(TL_LoadStringSource(path.c_str(), "esc"), 1);
  struct Case {
    const char* id;
    const char* text;
  } cases[] = {{"tab", "a\tb"}, {"all", "1\\2\n3\r4"}, {"other", "x\\qy"}, {"lone", "end\\"}};
  for (const Case& c : cases) EXPECT_STREQ(TL_LoadString(c.id, "esc"), c.text) << c.id;
}

// Texts are owned by the cache, so the returned pointer stays the same after the file is
// rewritten. Ids match without regard to case: "greeting" and "GREETING" both find the key
// "Greeting". An empty value, an absent id and a null id all give nullptr.
TEST_F(CStringSource, CachesTextsForTheLifeOfTheProcess) {
  const std::string path = Write("cache.ini", "[Cache]\nGreeting=hello\nempty=\n");
  ASSERT_EQ(TL_LoadStringSource(path.c_str(), "cache"), 1);
  const char* first = TL_LoadString("greeting", "cache");
  ASSERT_STREQ(first, "hello");
  Write("cache.ini", "[Cache]\nGreeting=changed\n");
  EXPECT_EQ(TL_LoadString("greeting", "cache"), first);
  EXPECT_STREQ(first, "hello");
  EXPECT_STREQ(TL_LoadString("GREETING", "cache"), "hello");
  for (int i = 0; i < 2; ++i) EXPECT_EQ(TL_LoadString("empty", "cache"), nullptr);
  EXPECT_EQ(TL_LoadString("absent", "cache"), nullptr);
  EXPECT_EQ(TL_LoadString(static_cast<const char*>(nullptr), "cache"), nullptr);
}

// An integer id finds the same entry as its decimal string. FormatS uses the loaded text as its
// format string and leaves the string untouched when the id's text is empty. LoadString returns 1
// and replaces the contents on success; it returns 0 and keeps them for an empty text or an
// unknown source.
TEST_F(CStringSource, NumericIdsLoadAndFormat) {
  const std::string path = Write("num.ini", "[num]\n7=%d items of %s\n8=\n");
  ASSERT_EQ(TL_LoadStringSource(path.c_str(), "num"), 1);
  EXPECT_STREQ(TL_LoadString(7, "num"), "%d items of %s");
  EXPECT_EQ(TL_LoadString(7, "num"), TL_LoadString("7", "num"));

  CString text("old");
  text.FormatS("num", 7, 3, "stock");
  EXPECT_EQ(text, CString("3 items of stock"));
  text.FormatS("num", "7", 4, "bonds");
  EXPECT_EQ(text, CString("4 items of bonds"));
  text.FormatS("num", 8, 5, "x");
  EXPECT_EQ(text, CString("4 items of bonds"));

  CString loaded("kept");
  EXPECT_EQ(loaded.LoadString(8, "num"), 0);
  EXPECT_EQ(loaded, CString("kept"));
  EXPECT_EQ(loaded.LoadString(7, "num"), 1);
  EXPECT_EQ(loaded, CString("%d items of %s"));
  EXPECT_EQ(loaded.LoadString("7", "nosuchsource"), 0);
}

// If the cache key simply joined source and id, "err" with "12" and "err1" with "2" would both
// become "err12", and one lookup would return the other's text.
TEST_F(CStringSource, SourceAndIdDoNotRunTogetherInTheCacheKey) {
  ASSERT_EQ(TL_LoadStringSource(Write("err.ini", "[err]\n12=source err, id 12\n").c_str(), "err"), 1);
  ASSERT_EQ(TL_LoadStringSource(Write("err1.ini", "[err1]\n2=source err1, id 2\n").c_str(), "err1"), 1);
  EXPECT_STREQ(TL_LoadString(12, "err"), "source err, id 12");
  EXPECT_STREQ(TL_LoadString(2, "err1"), "source err1, id 2");
  EXPECT_STREQ(TL_LoadString(12, "err"), "source err, id 12");
  EXPECT_NE(pendrel::CStringSource::MakeKey("err", "12"), pendrel::CStringSource::MakeKey("err1", "2"));
}

// SetToMapCache keeps the first value stored under a key and returns that same pointer for every
// later store. FindStringSource returns that pointer, or nullptr for a key that was never stored.
TEST_F(CStringSource, TheFirstStoredCopyStays) {
  pendrel::CStringSource* source = pendrel::CStringSource::Instance();
  const char* first = source->SetToMapCache("race\x01key", "first");
  const char* second = source->SetToMapCache("race\x01key", "second");
  EXPECT_EQ(second, first);
  EXPECT_STREQ(first, "first");
  EXPECT_EQ(source->FindStringSource("race\x01key"), first);
  EXPECT_EQ(source->FindStringSource("race\x01other"), nullptr);
}
