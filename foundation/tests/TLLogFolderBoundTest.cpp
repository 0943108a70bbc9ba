/*
 * Tests TL_BoundLogFiles, which prunes a log channel's folder of its own dated files, and the
 * channels that call it when they take a new file. The call gets the path in use, the offset where
 * its stamp starts, the stamp, and a TLLogKeep of days and bytes. It deletes files older than the
 * days kept and, oldest first, enough others to bring the bytes within bound, and returns how many
 * it removed.
 */
#include "util/TLLogFolderBound.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "support/LogTestSetup.h"
#include "support/TempTree.h"
#include "util/TLLogEvent.h"

using namespace pendrel;
using testsupport::LogTestSetup;
using testsupport::TempTree;

namespace {

using Files = std::vector<std::pair<std::string, long>>;  // name, bytes

// Makes an empty file and extends it to the wanted size, so large sizes need no writing.
bool MakeSized(const TempTree& tree, const std::string& name, long bytes) {
  return tree.MakeFile(name, "") && truncate(tree.Path(name).c_str(), bytes) == 0;
}

constexpr long kMiB = 1 << 20;

}  // namespace

// The channel's own dated files go, oldest first, when older than the days kept or beyond the
// bytes kept; the file in use and every other file stay.
TEST(TLLogFolderBound, TheOldestOfTheChannelsFilesGoFirst) {
  const std::string own = "trade20240309_003.log";
  struct Row {
    const char* name;
    Files files;  // besides the file in use, 10 bytes unless listed
    TLLogKeep keep;
    int deleted;
    std::vector<std::string> left;
  } const rows[] = {
      {"past the days kept",
       {{"trade20240101_000.log", 1}, {"trade20240207_000.log", 1}, {"trade20240208_000.log", 1}},
       {30, 1000},
       2,
       {"trade20240208_000.log", own}},
      {"past the bytes kept, by date then number",
       {{"trade20240305_000.log", 60}, {"trade20240309_001.log", 60}, {"trade20240306_000.log", 60},
        {"trade20240309_000.log", 60}},
       {30, 70},
       3,
       {"trade20240309_001.log", own}},
      {"the file in use stays however large", {{"trade20240308_000.log", 1}, {own, 500}}, {30, 100}, 1, {own}},
      {"other names stay",
       {{"trade20200101_000.txt", 9}, {"other20200101_000.log", 9}, {"trade2020010_000.log", 9},
        {"trade20200101_00x.log", 9}, {"trade20200101-000.log", 9}, {"trade20200101_0000.log", 9}},
       {30, 1},
       0,
       {"trade20200101_000.txt", "other20200101_000.log", "trade2020010_000.log", "trade20200101_00x.log",
        "trade20200101-000.log", "trade20200101_0000.log", own}},
  };
  // In row 1, 30 days back from 20240309 reaches 20240208, so 20240207 and 20240101 go. In row 2,
  // the file in use counts toward the 70 bytes: its 10 plus the 60 of 20240309_001 reach 70, so
  // the other three go, ordered by date and then by number. In row 4, a wrong extension, prefix,
  // date length, number form, separator or number length keeps a file out of the channel's
  // pattern.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempTree tree;
    ASSERT_TRUE(MakeSized(tree, own, 10));
    for (const auto& [name, bytes] : row.files) ASSERT_TRUE(MakeSized(tree, name, bytes));
    const std::string path = tree.Path(own);
    // The offset is the path length minus 16, the length of "20240309_003.log", so it points just
    // after "trade".
    EXPECT_EQ(TL_BoundLogFiles(path.c_str(), static_cast<int>(path.size() - 16), "20240309_003", row.keep),
              row.deleted);
    std::vector<std::string> left = row.left;
    std::sort(left.begin(), left.end());
    EXPECT_EQ(tree.Names(), left);
  }
}

TEST(TLLogFolderBound, FoldersAndLinksNamedAsLogFilesStay) {
  TempTree tree;
  ASSERT_TRUE(tree.Make({"trade20200101_000.log/", "trade20240309_000.log"}));
  // A folder and a symlink both carry old dated names under a byte keep of 0, yet neither is
  // deleted, and neither is the link's target.
  ASSERT_EQ(symlink(tree.Path("trade20240309_000.log").c_str(), tree.Path("trade20200102_000.log").c_str()), 0);
  const std::string path = tree.Path("trade20240309_000.log");
  EXPECT_EQ(TL_BoundLogFiles(path.c_str(), static_cast<int>(path.size() - 16), "20240309_000", {30, 0}), 0);
  EXPECT_EQ(tree.Names(), (std::vector<std::string>{"trade20200101_000.log", "trade20200102_000.log",
                                                     "trade20240309_000.log"}));
  // A negative offset or a null path deletes nothing and returns 0.
  EXPECT_EQ(TL_BoundLogFiles(path.c_str(), -1, "20240309_000", {30, 0}), 0);
  EXPECT_EQ(TL_BoundLogFiles(nullptr, 0, "20240309_000", {30, 0}), 0);
}

// Through a channel: the bound holds when the channel is made, at a size rollover and at a day
// change (files of 30 days and 64 MiB are kept by default).
TEST(TLLogFolderBound, AChannelKeepsItsFolderWithinTheBoundWhenItTakesANewFile) {
  LogTestSetup setup;
  const TempTree& tree = setup.tree();
  ASSERT_TRUE(tree.Make({"logs/"}));
  ASSERT_TRUE(MakeSized(tree, "logs/trade20240101_000.log", 1));
  ASSERT_TRUE(MakeSized(tree, "logs/trade20240305_000.log", 40 * kMiB));
  ASSERT_TRUE(MakeSized(tree, "logs/trade20240306_000.log", 40 * kMiB));
  ASSERT_TRUE(MakeSized(tree, "logs/trade20240307_000.log", 20 * kMiB));
  // Made on day 20240309 with the default keep, the channel deletes 20240101 as too old. The
  // remaining 40 + 40 + 20 MiB is over the bound, so 20240305 goes too, leaving 60 MiB.
  const int channel = TL_SetLogEventMode(TL_LOG_DAYFILE | TL_LOG_KEEP_OPEN | 5, "logs/trade.log");
  TL_LogEvent(channel, "one");
  EXPECT_EQ(tree.Names("logs"), (std::vector<std::string>{"trade20240306_000.log", "trade20240307_000.log",
                                                           "trade20240309_000.log"}));

  // The 5 MiB + 1 byte file triggers a rollover. The folder then holds 40 + 20 + 5 MiB + 1 byte
  // plus the new file, over 64 MiB, so 20240306 goes.
  ASSERT_EQ(truncate(setup.Path("logs/trade20240309_000.log").c_str(), 5 * kMiB + 1), 0);
  TL_CheckLogChannels();
  TL_LogEvent(channel, "two");
  EXPECT_EQ(tree.Names("logs"), (std::vector<std::string>{"trade20240307_000.log", "trade20240309_000.log",
                                                           "trade20240309_001.log"}))
      << "65 MiB after the rollover: the oldest went";

  // On day 20240407 the 30 days reach back to 20240308, so 20240307 goes by age while both
  // 20240309 files stay.
  setup.SetNow(LogTestSetup::NoonOf(2024, 4, 7));
  TL_CheckLogChannels();
  TL_LogEvent(channel, "three");
  EXPECT_EQ(tree.Names("logs"), (std::vector<std::string>{"trade20240309_000.log", "trade20240309_001.log",
                                                           "trade20240407_000.log"}));
  EXPECT_EQ(tree.Read("logs/trade20240407_000.log"), "three\r\n");
}
