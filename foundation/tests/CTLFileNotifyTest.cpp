#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "file/CTLFileNotify.h"
#include "support/TempTree.h"

using testsupport::TempTree;

namespace {

constexpr long kStart = 1700000000;

class CTLFileNotify : public ::testing::Test {
 protected:
  void SetUp() override {
    notify.SetClock([this] { return now.load(); });
  }

  // Writes the file and sets its modification time to the clock plus offset seconds.
  void Touch(const std::string& relative, long offset) {
    ASSERT_TRUE(tree.MakeFile(relative, "x"));
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = now.load() + offset;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ASSERT_EQ(utimensat(AT_FDCWD, tree.Path(relative).c_str(), times, 0), 0);
  }

  // Leaves the scans to the test: the watcher's own thread would scan at moments the test does not
  // choose, with the clock the test is moving, and take some of the touched files as old.
  void ScanOnlyFromTheTest() { notify.EndWatch(); }

  void ScanAt(long offset) {
    now = kStart + offset;
    notify.ScanNow();
  }

  std::vector<std::string> Drain(unsigned long watch) {
    std::vector<std::string> names;
    char name[260];
    while (notify.PopFirstNotifyItem(watch, name, sizeof(name)) == pendrel::TL_FILE_ACTION_MODIFIED) names.push_back(name);
    return names;
  }

  TempTree tree;
  std::atomic<long> now{kStart};
  pendrel::CTLFileNotify notify;
};

using Names = std::vector<std::string>;

struct CallbackLog {
  std::vector<std::string> names;
  static int Record(void* context, unsigned int action, const char* name) {
    auto* log = static_cast<CallbackLog*>(context);
    log->names.push_back(std::to_string(action) + ":" + name);
    return 0;
  }
};

}  // namespace

TEST_F(CTLFileNotify, EmptyPathGivesNoWatchAndNoWatcher) {
  EXPECT_EQ(notify.AddWatch("", 0, 0, nullptr, nullptr), 0u);
  EXPECT_EQ(notify.AddWatch(nullptr, 0, 0, nullptr, nullptr), 0u);
  EXPECT_FALSE(notify.IsWatching());
}

TEST_F(CTLFileNotify, CreatesTheFolderAndReportsOnlyMatchingNames) {
  const unsigned long watch = notify.AddWatch(tree.Path("in/*.csv").c_str(), 0, 0, nullptr, nullptr);
  ASSERT_NE(watch, 0u);
  EXPECT_TRUE(tree.Exists("in"));
  EXPECT_TRUE(notify.IsWatching());
  ScanOnlyFromTheTest();
  ScanAt(0);
  now = kStart + 10;
  Touch("in/a.csv", -8);
  Touch("in/B.CSV", -8);
  Touch("in/c.csvx", -8);
  Touch("in/d.txt", -8);
  ScanAt(10);
  Names names = Drain(watch);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (Names{tree.Path("in/B.CSV"), tree.Path("in/a.csv")}));
}

TEST_F(CTLFileNotify, FirstScanSetsTheBaselineAndRecentChangesWaitForTheNextScan) {
  Touch("w/old.txt", -100);
  const unsigned long watch = notify.AddWatch(tree.Path("w/").c_str(), 0, 0, nullptr, nullptr);
  ScanOnlyFromTheTest();
  ScanAt(0);
  EXPECT_EQ(notify.CheckNotifyItem(watch), 0);
  now = kStart + 10;
  Touch("w/new.txt", -2);  // 2 s before the next scan: still settling
  ScanAt(10);
  EXPECT_EQ(notify.CheckNotifyItem(watch), 0);
  ScanAt(20);
  EXPECT_EQ(Drain(watch), Names{tree.Path("w/new.txt")});
  ScanAt(30);
  EXPECT_EQ(notify.CheckNotifyItem(watch), 0);
}

TEST_F(CTLFileNotify, QueueHoldsOneItemPerNameUntilPopped) {
  const unsigned long watch = notify.AddWatch(tree.Path("q/").c_str(), 0, 0, nullptr, nullptr);
  ScanOnlyFromTheTest();
  ScanAt(0);
  now = kStart + 20;
  Touch("q/a.csv", -12);
  ScanAt(20);
  Touch("q/a.csv", -7);
  ScanAt(30);
  EXPECT_EQ(notify.CheckNotifyItem(watch), 1);
  EXPECT_EQ(Drain(watch), Names{tree.Path("q/a.csv")});
  now = kStart + 40;
  Touch("q/a.csv", -7);
  ScanAt(40);
  EXPECT_EQ(notify.CheckNotifyItem(watch), 1);
  notify.ClearNotifyItem(watch);
  EXPECT_EQ(notify.CheckNotifyItem(watch), 0);
}

TEST_F(CTLFileNotify, PopCopiesAtMostTheBufferSize) {
  const unsigned long watch = notify.AddWatch(tree.Path("p/").c_str(), 0, 0, nullptr, nullptr);
  ScanOnlyFromTheTest();
  ScanAt(0);
  now = kStart + 20;
  Touch("p/a.csv", -10);
  Touch("p/b.csv", -9);
  ScanAt(20);
  ASSERT_EQ(notify.CheckNotifyItem(watch), 2);
  char small[8];
  std::memset(small, '#', sizeof(small));
  EXPECT_EQ(notify.PopLastNotifyItem(watch, nullptr, 0), pendrel::TL_FILE_ACTION_MODIFIED);  // b.csv
  EXPECT_EQ(notify.PopFirstNotifyItem(watch, small, 5), pendrel::TL_FILE_ACTION_MODIFIED);
  EXPECT_EQ(std::string(small, 5), tree.Path("p/").substr(0, 5));
  EXPECT_EQ(small[5], '#');
  EXPECT_EQ(notify.PopFirstNotifyItem(watch, small, 5), 0u);
  EXPECT_EQ(notify.PopFirstNotifyItem(12345, small, 5), 0u);
  EXPECT_EQ(notify.CheckNotifyItem(12345), 0);
}

TEST_F(CTLFileNotify, SubFoldersOnlyWithTheSubtreeOption) {
  const unsigned long flat = notify.AddWatch(tree.Path("s/").c_str(), 0, 0, nullptr, nullptr);
  const unsigned long deep = notify.AddWatch(tree.Path("s/").c_str(), 0, pendrel::TL_WATCH_SUBTREE, nullptr, nullptr);
  ScanOnlyFromTheTest();
  ScanAt(0);
  now = kStart + 20;
  Touch("s/top.txt", -10);
  Touch("s/sub/inner.txt", -10);
  ScanAt(20);
  EXPECT_EQ(Drain(flat), Names{tree.Path("s/top.txt")});
  Names names = Drain(deep);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (Names{tree.Path("s/sub/inner.txt"), tree.Path("s/top.txt")}));
}

TEST_F(CTLFileNotify, CallbackReceivesChangesInsteadOfTheQueue) {
  CallbackLog log;
  const unsigned long watch = notify.AddWatch(tree.Path("c/").c_str(), 0, 0, &log, &CallbackLog::Record);
  ScanOnlyFromTheTest();
  ScanAt(0);
  now = kStart + 20;
  Touch("c/a.txt", -10);
  ScanAt(20);
  EXPECT_EQ(log.names, Names{"3:" + tree.Path("c/a.txt")});
  EXPECT_EQ(notify.CheckNotifyItem(watch), 0);
}

TEST_F(CTLFileNotify, RemovingTheLastWatchStopsTheWatcherAndANewWatchStartsAnother) {
  const unsigned long first = notify.AddWatch(tree.Path("r/").c_str(), 0, 0, nullptr, nullptr);
  const unsigned long second = notify.AddWatch(tree.Path("r2/").c_str(), 0, 0, nullptr, nullptr);
  EXPECT_TRUE(notify.IsWatching());
  EXPECT_EQ(notify.RemoveWatch(first), 1);
  EXPECT_TRUE(notify.IsWatching());
  EXPECT_EQ(notify.RemoveWatch(first), 0);
  EXPECT_EQ(notify.RemoveWatch(second), 1);
  EXPECT_FALSE(notify.IsWatching());
  const unsigned long third = notify.AddWatch(tree.Path("r3/").c_str(), 0, 0, nullptr, nullptr);
  EXPECT_TRUE(notify.IsWatching());
  EXPECT_EQ(notify.RemoveWatch(third), 1);
  EXPECT_EQ(notify.RemoveWatch(0), 0);
}

TEST_F(CTLFileNotify, EndWatchWakesTheSleepingWatcherAndKeepsTheWatches) {
  const unsigned long watch = notify.AddWatch(tree.Path("e/").c_str(), 0, 0, nullptr, nullptr);
  // The watcher sleeps 10 s between scans and stopping grants it 2 s: 1 means it was woken and
  // joined, not cancelled.
  EXPECT_EQ(notify.EndWatch(), 1);
  EXPECT_FALSE(notify.IsWatching());
  EXPECT_EQ(notify.EndWatch(), 0);
  ScanAt(0);
  now = kStart + 20;
  Touch("e/a.txt", -10);
  ScanAt(20);
  EXPECT_EQ(notify.CheckNotifyItem(watch), 1);
  notify.StartWatch();
  EXPECT_TRUE(notify.IsWatching());
  notify.StopWatch();
  EXPECT_FALSE(notify.IsWatching());
  EXPECT_EQ(notify.CheckNotifyItem(watch), 0);
}
