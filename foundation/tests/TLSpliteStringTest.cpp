#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/CArray.h"
#include "util/IntoContainer.h"
#include "util/TLSpliteString.h"
#include "util/mfcport/CString.h"

using namespace pendrel;

namespace {

using Pieces = std::vector<std::string>;

struct SplitCase {
  const char* text;
  Pieces dropEmpty;
  Pieces keepEmpty;
};

template <class Split>
void ExpectPieces(const SplitCase& c, Split split) {
  for (int keep : {0, 1}) {
    Pieces pieces;
    split(c.text, IntoContainer<Pieces>(pieces, keep));
    EXPECT_EQ(pieces, keep ? c.keepEmpty : c.dropEmpty)
        << (c.text != nullptr ? c.text : "(null)") << " keep-empty " << keep;
  }
}

}  // namespace

TEST(TLSpliteString, CutsAtEveryCharacterSeparator) {
  const SplitCase cases[] = {
      {"a,,b", {"a", "b"}, {"a", "", "b"}},
      {"a,", {"a"}, {"a", ""}},
      {",a", {"a"}, {"", "a"}},
      {"abc", {"abc"}, {"abc"}},
      {"", {}, {""}},
      {",", {}, {"", ""}},
      {nullptr, {}, {}},
  };
  for (const SplitCase& c : cases)
    ExpectPieces(c, [](const char* text, auto into) { TL_SpliteString(text, ',', into); });
}

TEST(TLSpliteString, CutsAtWholeSeparatorTextsWithoutOverlap) {
  const SplitCase cases[] = {
      {"a--b----c", {"a", "b", "c"}, {"a", "b", "", "c"}},
      {"a---b", {"a", "-b"}, {"a", "-b"}},
      {"--", {}, {"", ""}},
      {"a-b", {"a-b"}, {"a-b"}},
      {nullptr, {}, {}},
  };
  for (const SplitCase& c : cases)
    ExpectPieces(c, [](const char* text, auto into) { TL_SpliteString(text, "--", into); });
}

TEST(TLSpliteString, AnEmptySeparatorTextLeavesTheTextWhole) {
  for (const char* separator : {"", static_cast<const char*>(nullptr)}) {
    Pieces pieces;
    TL_SpliteString("a,b", separator, IntoContainer<Pieces>(pieces, 1));
    EXPECT_EQ(pieces, Pieces{"a,b"});
  }
}

TEST(TLSpliteString, LeavesTheCallersTextAlone) {
  char text[] = "x|y|z";
  Pieces pieces;
  TL_SpliteString(static_cast<const char*>(text), '|', IntoContainer<Pieces>(pieces, 0));
  EXPECT_STREQ(text, "x|y|z");
  EXPECT_EQ(pieces, (Pieces{"x", "y", "z"}));
}

TEST(TLExplode, CutsAtEveryCharacterOfTheSet) {
  const SplitCase cases[] = {
      {"a;b,c", {"a", "b", "c"}, {"a", "b", "c"}},
      {"a;;", {"a"}, {"a", ""}},  // the empty rest after the last separator is never passed
      {";a", {"a"}, {"", "a"}},
      {"", {}, {}},
      {nullptr, {}, {}},
  };
  for (const SplitCase& c : cases)
    ExpectPieces(c, [](const char* text, auto into) { TL_Explode(text, ";,", into); });
  Pieces whole;
  TL_Explode("a;b", static_cast<const char*>(nullptr), IntoContainer<Pieces>(whole, 0));
  EXPECT_EQ(whole, Pieces{"a;b"}) << "no separators: one piece";
}

TEST(IntoContainer, AppendsCStringsToACArray) {
  CArray<CString, const char*> array;
  TL_SpliteString("id,,name", ',', IntoContainer<CArray<CString, const char*>>(array, 1));
  ASSERT_EQ(array.GetSize(), 3);
  EXPECT_EQ(array[0], "id");
  EXPECT_EQ(array[1], "");
  EXPECT_EQ(array.GetAt(2), "name");
}
