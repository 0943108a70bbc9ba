#include "config/CIniFileEx.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TempTree.h"
#include "util/TLModuleInfo.h"

using pendrel::CString;
using testsupport::TempTree;

namespace {

const char kMain[] =
    "[s]\nb=7\nown=$(b)\nother=$(t|b)\nmodule=$(MODULE)config\nfar=${other.ini|s|k}\nmissing=${other.ini|s|none}\n"
    "self=$(self)\nloop1=$(loop2)\nloop2=$(loop1)\nplain=cost $5 and $ more\nnested=$(own)\n"
    "cross=${other.ini|s|back}\nsame=${|t|b}\n[t]\nb=8\n";
const char kOther[] = "[s]\nk=far value\nback=${main.ini|s|cross}\n";

std::string Read(CIniFileEx& ini, const char* key) { return ini.get_data("s", key, "dflt").c_str(); }

}  // namespace

TEST(CIniFileEx, MacrosExpandOrGiveTheDefault) {
  TempTree tree;
  ASSERT_TRUE(tree.MakeFile("main.ini", kMain));
  ASSERT_TRUE(tree.MakeFile("other.ini", kOther));
  CIniFileEx ini(tree.Path("main.ini").c_str());
  struct Case {
    const char* key;
    std::string value;
  };
  const Case cases[] = {
      {"own", "7"},
      {"other", "8"},
      {"module", std::string(pendrel::TL_GetModulePath(nullptr).c_str()) + "config"},
      {"far", "far value"},
      {"missing", "dflt"},
      {"self", "dflt"},
      {"loop1", "dflt"},
      {"plain", "cost $5 and $ more"},
      {"nested", "7"},
      {"cross", "dflt"},
      {"same", "8"},
      {"absent", "dflt"},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(ini, c.key), c.value) << c.key;
}

TEST(CIniFileEx, DepthLimitCountsEveryReplacement) {
  TempTree tree;
  ASSERT_TRUE(tree.MakeFile("main.ini", kMain));
  CIniFileEx ini(tree.Path("main.ini").c_str());
  ini.SetMaxMacroDeep(2);
  EXPECT_EQ(Read(ini, "own"), "7");
  EXPECT_EQ(Read(ini, "nested"), "dflt");
}

TEST(CIniFileEx, OutsideMacrosAreNamedInUpperCase) {
  CIniFileEx ini;
  EXPECT_EQ(ini.GetOutSideMacroListNumber(), 1);
  EXPECT_TRUE(ini.AddOutSideMacro("  $(home) ", " /h/ "));
  EXPECT_STREQ(ini.FindOutSideMacro("$(HOME)"), "/h/");
  EXPECT_FALSE(ini.AddOutSideMacro("plain", "x"));
  EXPECT_TRUE(ini.EmptyOutSideMacroList());
  EXPECT_EQ(ini.GetOutSideMacroListNumber(), 0);
  CString text = "a$(X)b$(X)";
  EXPECT_TRUE(CIniFileEx::MacroReplace(text, "$(X)", "-"));
  EXPECT_STREQ(text, "a-b-");
  CString file, section, key;
  EXPECT_TRUE(ParseOutFile("${f.ini|sec|key}", file, section, key));
  EXPECT_STREQ(file, "f.ini");
  EXPECT_STREQ(section, "sec");
  EXPECT_STREQ(key, "key");
  EXPECT_FALSE(ParseOutFile("${f.ini|sec}", file, section, key));
  EXPECT_FALSE(ParseOutFile("x", file, section, key));
}

TEST(CIniFileEx, ReadChangeCountsEditedAndNewEntries) {
  TempTree tree;
  ASSERT_TRUE(tree.MakeFile("c.ini", "[a]\nx=1\ny=2\n"));
  CIniFileEx ini(tree.Path("c.ini").c_str());
  ASSERT_TRUE(tree.MakeFile("c.ini", "[a]\nx=1\ny=3\nz=4\n"));
  EXPECT_EQ(ini.ReadChange(), 2);
  EXPECT_STREQ(ini.Changes().get_data("a", "y", ""), "3");
  EXPECT_STREQ(ini.Changes().get_data("a", "z", ""), "4");
  EXPECT_STREQ(ini.Changes().get_data("a", "x", "none"), "none");
  EXPECT_EQ(ini.ReadChange(), 0);
}

namespace {

// k0=$(k1)$(k1)..., k1=$(k2)$(k2)..., up to a plain value: each level multiplies the length.
std::string MultiplyingChain(int keys, int fanOut) {
  std::string text = "[s]\n";
  for (int i = 0; i < keys; ++i) {
    text += "k" + std::to_string(i) + "=";
    for (int j = 0; j < fanOut; ++j) text += "$(k" + std::to_string(i + 1) + ")";
    text += "\n";
  }
  const std::string last = "k" + std::to_string(keys);
  return text + last + "=xxxxxxxx\ngood=$(" + last + ")\n";
}

// a_i and b_i both read a_{i+1} and b_{i+1} through ${|s|...}: the nested reads double per level.
std::string BranchingFileReads(int levels) {
  std::string text = "[s]\n";
  for (int i = 0; i < levels; ++i) {
    const std::string next = std::to_string(i + 1);
    const std::string body = "${|s|a" + next + "}${|s|b" + next + "}\n";
    text += "a" + std::to_string(i) + "=" + body + "b" + std::to_string(i) + "=" + body;
  }
  const std::string last = std::to_string(levels);
  return text + "a" + last + "=x\nb" + last + "=y\ngood=$(a" + last + ")$(b" + last + ")\n";
}

}  // namespace

TEST(CIniFileEx, ExpansionPastItsCapsReadsAsTheDefaultAndCostsLittle) {
  struct Case {
    const char* name;
    std::string text;
    const char* key;
  };
  const Case cases[] = {
      {"self-doubling", "[s]\nk0=$(k0)$(k0)\ngood=$(k1)\nk1=v\n", "k0"},
      {"ten-key chain", MultiplyingChain(10, 8), "k0"},
      {"branching nested reads", BranchingFileReads(40), "a0"},
  };
  for (const Case& c : cases) {
    TempTree tree;
    ASSERT_TRUE(tree.MakeFile("main.ini", c.text.c_str())) << c.name;
    CIniFileEx ini(tree.Path("main.ini").c_str());
    EXPECT_EQ(Read(ini, c.key), "dflt") << c.name;
    const CIniFileEx::ExpansionCost cost = ini.LastExpansionCost();
    EXPECT_LE(cost.longestValue, CIniFileEx::kMaxExpandedLength) << c.name;
    EXPECT_LE(cost.replacements, CIniFileEx::kMaxMacroReplacements) << c.name;
    EXPECT_LE(cost.bytesBuilt, CIniFileEx::kMaxExpansionBytes) << c.name;
    EXPECT_GT(cost.replacements, 0) << c.name;
    // The same object goes on reading well-formed values.
    EXPECT_NE(Read(ini, "good"), "dflt") << c.name;
  }
}

TEST(CIniFileEx, ExpansionUpToItsCapsSucceeds) {
  TempTree tree;
  ASSERT_TRUE(tree.MakeFile("main.ini", MultiplyingChain(2, 8).c_str()));
  CIniFileEx ini(tree.Path("main.ini").c_str());
  EXPECT_EQ(Read(ini, "k0"), std::string(8 * 8 * 8, 'x'));
  EXPECT_EQ(ini.LastExpansionCost().replacements, 8 + 64);
  EXPECT_EQ(ini.LastExpansionCost().longestValue, 512);
  EXPECT_EQ(ini.LastExpansionCost().bytesBuilt, 8 * 5 * 8 + 512);
}
