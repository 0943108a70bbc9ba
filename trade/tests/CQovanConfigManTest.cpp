/*
 * Checks the config manager, which files ini files under a word whose low digits list levels, the
 * first level last. Reads take the first level holding a non-empty value, writes go to the first
 * level that is filed, and files are opened, moved, found, removed and checked for change by word
 * or by name. ConfigLevels builds a temporary trade tree with system, broker and user files. File
 * hands one level's files to the manager through ForeachTradeConfig and TradeConfigOpener, and
 * FileAll files levels 4, 5 and 7 in that order.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "ConfigKeyRecorder.h"
#include "config/CQovanConfig.h"
#include "config/CQovanConfigMan.h"
#include "config/ConfigLevel.h"
#include "support/TempTree.h"
#include "support/ThreadStartBarrier.h"
#include "trade_client/TradeConfigFiles.h"
#include "trade_client/TradeConfigOpener.h"

using Calls = std::vector<std::string>;
using testsupport::TempTree;

namespace {

constexpr unsigned int kModule = 0x5000457;   // qovan.ini: user, broker, system
constexpr unsigned int kServers = 0x2004567;  // server.ini: user, cache, broker, system
constexpr unsigned int kCommu = 0x1000043;    // commu.ini: level 3, system

// A trade base folder with system, broker and user files, and a manager to file them into.
struct ConfigLevels {
  ConfigLevels() {
    EXPECT_TRUE(tree.MakeFile("config/trade/communal/commu.ini", "[isp]\nname=sys-isp\n"));
    EXPECT_TRUE(tree.MakeFile("config/trade/communal/server.ini", "[list]\nserver=sys\n"));
    EXPECT_TRUE(tree.MakeFile("config/trade/communal/qovan.ini", "[opt]\ntimeout=30\ncolor=sys\n[ui]\nfont=s\n"));
    EXPECT_TRUE(tree.MakeFile("bin/trade/resource/string/string.ini", "[text]\nhello=hi\n"));
    EXPECT_TRUE(tree.MakeFile("config/trade/communal/@B/server.ini", "[list]\nserver=brk\n"));
    EXPECT_TRUE(tree.MakeFile("config/trade/communal/@B/qovan.ini", "[opt]\ncolor=brk\n[ui]\nfont=b\nsize=2\n"));
    EXPECT_TRUE(tree.MakeFile("userdata/trade/u/@B/communal/qovan.ini", "[opt]\ncolor=\n"));
  }

  std::string Base() const { return tree.root() + "/"; }
  // Files every file the walk for this level finds for broker B and user u under the tree's base;
  // the walk must return 0.
  void File(unsigned int level) {
    TradeConfigOpener opener(manager);
    EXPECT_EQ(ForeachTradeConfig(level, Base().c_str(), "B", "u", opener.Opener()), 0);
  }
  void FileAll() {
    File(4);
    File(5);
    File(7);
  }
  // FindConfig with word 0 is used here to count all filed entries, whatever their word.
  int Entries() {
    int first = 0;
    int count = 0;
    manager.FindConfig(0, first, count);
    return count;
  }

  TempTree tree;
  CQovanConfigMan manager;
};

}  // namespace

TEST(CQovanConfigMan, ReadsTakeTheFirstLevelWithAValue) {
  ConfigLevels f;
  f.FileAll();
  // The user file sets color to an empty value, so the read falls through to the broker's brk;
  // timeout is only in the system file.
  EXPECT_EQ(std::string(f.manager.GetValue("opt", "color", kModule, "none")), "brk");
  EXPECT_EQ(f.manager.GetValue("opt", "timeout", kModule, 5u), 30u);
  EXPECT_EQ(std::string(f.manager.GetValue("opt", "missing", kModule, "none")), "none");
  // A null default reads back as an empty string, not as a null pointer.
  EXPECT_EQ(std::string(f.manager.GetValue("opt", "missing", kModule, nullptr)), "");
  EXPECT_EQ(f.manager.GetValue("opt", "missing", kModule, 5u), 5u);
  EXPECT_EQ(std::string(f.manager.GetValue("isp", "name", kCommu, "")), "sys-isp");
  EXPECT_EQ(std::string(f.manager.GetValue("list", "server", kServers, "")), "brk");
  EXPECT_EQ(std::string(f.manager.GetValue("text", "hello", 0x4000004, "")), "hi");
}

TEST(CQovanConfigMan, WritesGoToTheUserThenTheBrokerThenTheSystemFile) {
  ConfigLevels f;
  f.File(4);
  // With only the system level filed, CONFIG_WRITE_NOW appends the key to the system file at once.
  EXPECT_EQ(f.manager.SetValue("list", "a", "1", kServers, CONFIG_WRITE_NOW), 0);
  EXPECT_EQ(f.tree.Read("config/trade/communal/server.ini"), "[list]\nserver=sys\na=1\n");
  f.File(5);
  EXPECT_EQ(f.manager.SetValue("list", "b", 2u, kServers, CONFIG_WRITE_NOW), 0);
  EXPECT_EQ(f.tree.Read("config/trade/communal/@B/server.ini"), "[list]\nserver=brk\nb=2\n");
  f.File(7);
  EXPECT_FALSE(f.tree.Exists("userdata/trade/u/@B/communal/server.ini"));
  // Flag 0 creates the missing user file empty and keeps the key in memory until WriteConfig saves
  // it.
  EXPECT_EQ(f.manager.SetValue("list", "c", "3", kServers, 0), 0);
  EXPECT_TRUE(f.tree.Exists("userdata/trade/u/@B/communal/server.ini"));
  EXPECT_EQ(f.tree.Read("userdata/trade/u/@B/communal/server.ini"), "");
  EXPECT_EQ(f.manager.WriteConfig(kServers), 4);
  EXPECT_EQ(f.tree.Read("userdata/trade/u/@B/communal/server.ini"), "[list]\nc=3\n");
}

TEST(CQovanConfigMan, WriteWithNoStoreAnywhereIsRefused) {
  ConfigLevels f;
  // Flag 0x40 files a path that does not exist; with flag 0 the same open fails with -6 and files
  // nothing.
  EXPECT_EQ(f.manager.OpenConfig(f.tree.Path("none/qovan.ini").c_str(), 0x5000007, 0x40), 0);
  EXPECT_EQ(f.manager.OpenConfig(f.tree.Path("none/other.ini").c_str(), 0x5000004, 0x40), 0);
  EXPECT_EQ(f.Entries(), 2);
  // -2: no entry filed for the word has a store to write to, and no folder is made.
  EXPECT_EQ(f.manager.SetValue("s", "k", "v", kModule, CONFIG_WRITE_NOW), -2);
  EXPECT_FALSE(f.tree.Exists("none"));
}

TEST(CQovanConfigMan, SameFileIsFiledOnceAndAnotherWordMovesIt) {
  ConfigLevels f;
  const std::string path = f.tree.Path("config/trade/communal/qovan.ini");
  EXPECT_EQ(f.manager.OpenConfig(path.c_str(), 0x5000004, 0x40), 0);
  std::string other = f.tree.Path("config/trade/communal/QOVAN.INI");
  // Upper case and a backslash before the name still match the file already filed, so the open
  // returns -3.
  other[other.rfind('/')] = '\\';
  EXPECT_EQ(f.manager.OpenConfig(other.c_str(), 0x5000004, 0x40), -3);
  // Reopening under another word also returns -3 but moves the single entry: the old word then
  // reads nothing and the new one reads the system value.
  EXPECT_EQ(f.manager.OpenConfig(path.c_str(), 0x5000005, 0x40), -3);
  EXPECT_EQ(f.Entries(), 1);
  EXPECT_EQ(std::string(f.manager.GetValue("opt", "color", 0x5000004, "")), "");
  EXPECT_EQ(std::string(f.manager.GetValue("opt", "color", 0x5000005, "")), "sys");
  EXPECT_EQ(f.manager.CheckConfig(other.c_str()), 0x5000005u);
  EXPECT_EQ(f.manager.OpenConfig("", 1, 0), -6);
}

TEST(CQovanConfigMan, FailingOpenWithoutIgnoreFilesNothing) {
  ConfigLevels f;
  EXPECT_EQ(f.manager.OpenConfig(f.tree.Path("none/qovan.ini").c_str(), 0x5000004, 0), -6);
  EXPECT_EQ(f.Entries(), 0);
  int first = 7;
  int count = 0;
  // With nothing filed, FindConfig returns null and leaves first as it was.
  EXPECT_EQ(f.manager.FindConfig(0x5000004, first, count), nullptr);
  EXPECT_EQ(first, 7);
}

TEST(CQovanConfigMan, RemoveAllDropsUnsavedChanges) {
  ConfigLevels f;
  f.FileAll();
  ASSERT_EQ(f.manager.SetValue("opt", "color", "new", 0x5000005, 0), 0);
  // Word 0 removes every entry, nine here, and the unsaved broker change is dropped rather than
  // written.
  EXPECT_EQ(f.manager.RemoveConfig(0u), 9);
  EXPECT_EQ(f.Entries(), 0);
  EXPECT_EQ(f.tree.Read("config/trade/communal/@B/qovan.ini"), "[opt]\ncolor=brk\n[ui]\nfont=b\nsize=2\n");
  EXPECT_EQ(std::string(f.manager.GetValue("opt", "color", kModule, "gone")), "gone");
}

TEST(CQovanConfigMan, RemoveByWordAndByName) {
  ConfigLevels f;
  f.FileAll();
  // A word removes only its own entry and a path only its file; a second removal of the same path
  // finds nothing, and a null path is refused with -6.
  EXPECT_EQ(f.manager.RemoveConfig(0x5000007u), 1);
  EXPECT_EQ(f.manager.RemoveConfig(f.tree.Path("config/trade/communal/commu.ini").c_str()), 1);
  EXPECT_EQ(f.manager.RemoveConfig(f.tree.Path("config/trade/communal/commu.ini").c_str()), 0);
  EXPECT_EQ(f.manager.RemoveConfig(static_cast<const char*>(nullptr)), -6);
  EXPECT_EQ(f.Entries(), 7);
}

TEST(CQovanConfigMan, ModifyTimeIsTheLatestFoundOrMinusOne) {
  ConfigLevels f;
  EXPECT_EQ(f.manager.GetFileModifyTime(nullptr, nullptr, kModule), -1);
  f.FileAll();
  EXPECT_GT(f.manager.GetFileModifyTime(nullptr, nullptr, kModule), 0);
  // No filed file has the word 0x3000007, so the time is -1, as it is when nothing is filed.
  EXPECT_EQ(f.manager.GetFileModifyTime(nullptr, nullptr, 0x3000007), -1);
}

TEST(CQovanConfigMan, FindKeyStopsAtTheFirstLevelWithKeysAndFindAllKeyVisitsEvery) {
  ConfigLevels f;
  f.FileAll();
  ConfigKeyRecorder first;
  // Each visited level first reports a ~|~|word row; the user level has no ui keys, so the search
  // goes on to the broker and stops there with two keys.
  EXPECT_EQ(f.manager.FindKey("ui", 4, kModule, first.Delegate()), 2);
  EXPECT_EQ(first.calls, (Calls{"~|~|5000007", "~|~|5000005", "ui|font|b", "ui|size|2"}));

  ConfigKeyRecorder user;
  // The user level holds opt with an empty color, which is enough to stop the search with one key.
  EXPECT_EQ(f.manager.FindKey("opt", 4, kModule, user.Delegate()), 1);
  EXPECT_EQ(user.calls, (Calls{"~|~|5000007", "opt|color|"}));

  ConfigKeyRecorder all;
  // FindAllKey goes past the broker to the system level, counting three keys in all.
  EXPECT_EQ(f.manager.FindAllKey("ui", 4, kModule, all.Delegate()), 3);
  EXPECT_EQ(all.calls, (Calls{"~|~|5000007", "~|~|5000005", "ui|font|b", "ui|size|2", "~|~|5000004", "ui|font|s"}));
}

TEST(CQovanConfigMan, CheckModifiedNamesTheChangedFiles) {
  ConfigLevels f;
  f.FileAll();
  // Flag 0 changes only the user qovan.ini in memory, so that file alone is reported, with its
  // level word and path.
  ASSERT_EQ(f.manager.SetValue("opt", "x", "1", kModule, 0), 0);
  struct Changed {
    std::vector<std::string> names;
    int Handle(unsigned int level, const char* name) {
      names.push_back(std::to_string(level) + ":" + name);
      return 0;
    }
  } changed;
  f.manager.CheckModified(kModule, ConfigModifiedDelegate(&changed, &Changed::Handle));
  EXPECT_EQ(changed.names, Calls{std::to_string(0x5000007) + ":" + f.tree.Path("userdata/trade/u/@B/communal/qovan.ini")});
}

TEST(CQovanConfigMan, ConcurrentReadersAndWritersSeeConsistentValues) {
  ConfigLevels f;
  f.FileAll();
  constexpr int kThreads = 4;
  constexpr int kRounds = 300;
  std::atomic<int> wrong{0};
  testsupport::ThreadStartBarrier gang(kThreads);
  // Each thread writes and reads back its own key while all of them read the shared timeout, so
  // any lost or mixed write counts as wrong.
  gang.Run([&](int index) {
    const std::string key = "k" + std::to_string(index);
    for (int round = 1; round <= kRounds; ++round) {
      if (f.manager.SetValue("opt", key.c_str(), static_cast<unsigned int>(round), kModule, 0) != 0) ++wrong;
      if (f.manager.GetValue("opt", key.c_str(), kModule, 0u) != static_cast<unsigned int>(round)) ++wrong;
      if (std::string(f.manager.GetValue("opt", "timeout", kModule, "")) != "30") ++wrong;
    }
  });
  ASSERT_TRUE(gang.JoinFor());
  EXPECT_EQ(wrong.load(), 0);
  for (int index = 0; index < kThreads; ++index)
    EXPECT_EQ(f.manager.GetValue("opt", ("k" + std::to_string(index)).c_str(), kModule, 0u),
              static_cast<unsigned int>(kRounds));
}

TEST(CQovanConfigMan, FullTableRefusesAnOpenInsteadOfReportingSuccess) {
  TempTree tree;
  ASSERT_TRUE(tree.MakeFile("qovan.ini", "[s]\nk=v\n"));
  CQovanConfigMan manager;
  // Fills the table with 32767 entries that have no file, so the next open must fail with -1 and
  // leave its file unreadable.
  for (int i = 0; i < 32767; ++i) manager.AddConfig(0x5000004, nullptr);
  EXPECT_EQ(manager.OpenConfig(tree.Path("qovan.ini").c_str(), 0x5000005, 0), -1);
  EXPECT_EQ(std::string(manager.GetValue("s", "k", 0x5000005, "none")), "none");
}

TEST(ConfigLevel, ReversesDropsAndTakesTheFirstLevel) {
  const struct {
    unsigned int word;
    unsigned int reversed;
    unsigned int dropped;
    unsigned int first;
  } cases[] = {
      {0x2004567, 0x2007654, 0x2000456, 0x2000007},
      {0x5000457, 0x5000754, 0x5000045, 0x5000007},
      {0x5000450, 0x5000054, 0x5000045, 0x5000000},
      {0x5000407, 0x5000704, 0x5000040, 0x5000007},
      {0x4000000, 0x4000000, 0x4000000, 0x4000000},
  };
  // The digits below the top byte are levels, the first one last: 0x2004567 reverses to 0x2007654,
  // drops its 7 to 0x2000456 and keeps 7 as its first level. A zero digit moves like any other
  // (0x5000450 reverses to 0x5000054), and a word with no level digits stays as it is.
  for (const auto& c : cases) {
    EXPECT_EQ(ReverseConfigLevel(c.word), c.reversed) << std::hex << c.word;
    EXPECT_EQ(DeleteFirstLevel(c.word), c.dropped) << std::hex << c.word;
    EXPECT_EQ(GetFirstLevel(c.word), c.first) << std::hex << c.word;
  }
}
