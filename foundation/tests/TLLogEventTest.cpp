/*
 * Drives the TL_LogEvent family end to end against files in a temporary tree. Channel 0 is the
 * default channel and is made on first write with a dated name; TL_SetLogEventMode hands out
 * channels 1 to 7. Each channel has mode bits, a level and, in the low bits, a size limit in MiB.
 * TL_CheckLogChannels writes out buffered lines and rolls dated files over on a size or day
 * change; tests call it directly, while a writer thread also calls it on its own tick. Time comes
 * from a replaceable log clock that LogTestSetup holds at noon of day 20240309.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/ForkRunner.h"
#include "support/LogTestSetup.h"
#include "support/TempTree.h"
#include "support/ThreadStartBarrier.h"
#include "thread/TLThread.h"
#include "util/CStringSource.h"
#include "util/CTLLogChannel.h"
#include "util/TLLogEvent.h"

using namespace pendrel;
using testsupport::LogTestSetup;

namespace {

// Dated file names plus a file kept open between writes is the mode each rollover test starts
// from; each test ORs in its own size limit in MiB.
constexpr unsigned int kRolling = TL_LOG_DAYFILE | TL_LOG_KEEP_OPEN;
const std::string kDay = "20240309";
const std::string kNextDay = "20240310";

// Sets the file to exactly this many bytes, extending it with zeros, so a size rollover can be
// triggered without writing that much.
bool Grow(const std::string& path, long bytes) { return truncate(path.c_str(), bytes) == 0; }

// Counts overlapping matches, since each search restarts one byte past the previous hit.
int Count(const std::string& text, const std::string& piece) {
  int count = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
  return count;
}

// A log clock that notes when a thread other than the main one reads it: the writer's check.
std::atomic<unsigned int> g_mainThread{0};
std::atomic<bool> g_writerChecked{false};

// Any read from a thread other than g_mainThread is taken as the writer thread's check; the clock
// still returns real time.
time_t NoteWriterCheck() {
  if (TL_GetCurrentThreadId() != g_mainThread.load()) g_writerChecked = true;
  return time(nullptr);
}

// A log clock that, on the stalled thread's first reading, holds the day it read until another
// check has finished (or a second has passed): a check that read the day just before midnight.
// The writer thread reads it too, from the moment it is installed.
std::atomic<unsigned int> g_stalledThread{0};
std::atomic<bool> g_stalledRead{false};
std::atomic<bool> g_otherCheckDone{false};

// Now is read before the wait, so the stalled check returns the earlier day even after the other
// check has moved on. exchange(true) makes only the first read on that thread wait.
time_t StallOnce() {
  const time_t now = LogTestSetup::Now();
  if (TL_GetCurrentThreadId() == g_stalledThread.load() && !g_stalledRead.exchange(true)) {
    testsupport::WaitUntil([] { return g_otherCheckDone.load(); }, std::chrono::seconds(1));
  }
  return now;
}

}  // namespace

TEST(TLLogEvent, FirstWriteMakesTheDefaultChannelWithDatedNameAndPrefixes) {
  LogTestSetup setup;
  TL_LogEvent("hello");
  TL_LogEventV("%d-%s", 7, "x");
  // The default name is "pendrel", then the date digits, then _000 as the first rollover number.
  const std::string name = "pendrel" + LogTestSetup::DateDigits(LogTestSetup::NoonOf(2024, 3, 9)) + "_000.log";
  ASSERT_EQ(name, "pendrel" + kDay + "_000.log");
  // Each line gets the date, the noon time 120000, two spaces, and the process and thread ids,
  // then the text and \r\n. Plain and formatted writes share this layout.
  const std::string prefix = kDay + " 120000  pid:" + std::to_string(getpid()) +
                             " thread:" + std::to_string(TL_GetCurrentThreadId()) + " ";
  EXPECT_EQ(setup.tree().Read(name), prefix + "hello\r\n" + prefix + "7-x\r\n");
}

TEST(TLLogEvent, TheDefaultChannelIsMadeInTheFolderGivenAndLeavesTheCurrentOneAlone) {
  LogTestSetup setup;
  ASSERT_TRUE(setup.tree().Make({"logs/"}));
  ASSERT_EQ(TL_SetDefaultLogFolder(setup.Path("logs").c_str()), 0);
  TL_LogEvent("in the folder");
  const std::string name = "pendrel" + kDay + "_000.log";
  EXPECT_NE(setup.tree().Read("logs/" + name).find("in the folder"), std::string::npos);
  EXPECT_FALSE(setup.tree().Exists(name));

  // Back to the current directory: a channel made from now on goes there.
  TL_CloseLogEvent(0);
  // Closing channel 0 first lets the next write make it again; a null folder sets the default back
  // to the current directory.
  ASSERT_EQ(TL_SetDefaultLogFolder(nullptr), 0);
  TL_LogEvent("here");
  EXPECT_NE(setup.tree().Read(name).find("here"), std::string::npos);
}

TEST(TLLogEvent, AFolderWithoutRoomForTheNameIsRefusedAndTheOldOneKept) {
  LogTestSetup setup;
  ASSERT_TRUE(setup.tree().Make({"logs/"}));
  ASSERT_EQ(TL_SetDefaultLogFolder(setup.Path("logs").c_str()), 0);
  // A folder name of 241 characters leaves no room for the dated file name, so it is refused with
  // -1 and logs/ stays in effect.
  EXPECT_EQ(TL_SetDefaultLogFolder(("/" + std::string(240, 'x')).c_str()), -1);
  TL_LogEvent("kept");
  EXPECT_TRUE(setup.tree().Exists("logs/pendrel" + kDay + "_000.log"));
}

TEST(TLLogEvent, LineEnds) {
  LogTestSetup setup;
  // Mode 0 appends \r\n to a line that does not already end in \n, so "a\n" and "c\r\n" are
  // written as given. TL_LOG_NO_LINE_END adds nothing.
  const int plain = TL_SetLogEventMode(0, "plain.log");
  const int bare = TL_SetLogEventMode(TL_LOG_NO_LINE_END, "bare.log");
  struct Case {
    int channel;
    const char* text;
  } cases[] = {{plain, "a\n"}, {plain, "b"}, {plain, "c\r\n"}, {bare, "d"}, {bare, "e\n"}, {bare, "f"}};
  for (const Case& c : cases) TL_LogEvent(c.channel, c.text);
  // Empty text, a null pointer and a format that expands to nothing write no line at all, not even
  // a line ending.
  TL_LogEvent(plain, "");
  TL_LogEvent(plain, nullptr);
  TL_LogEventV(plain, "%s", "");
  EXPECT_EQ(setup.tree().Read("plain.log"), "a\nb\r\nc\r\n");
  EXPECT_EQ(setup.tree().Read("bare.log"), "de\nf");
}

TEST(TLLogEvent, HandsOutSevenExtraChannels) {
  LogTestSetup setup;
  // Empty or null names are refused with -1, for the extra channels and for channel 0 alike.
  EXPECT_EQ(TL_SetLogEventMode(0, ""), -1);
  EXPECT_EQ(TL_SetLogEventMode(0, nullptr), -1);
  EXPECT_EQ(TL_SetDefaultLogEventMode(0, ""), -1);
  for (int expected = 1; expected <= 7; ++expected) {
    EXPECT_EQ(TL_SetLogEventMode(0, ("c" + std::to_string(expected) + ".log").c_str()), expected);
  }
  // Only indices 1 to 7 exist. The eighth request gets -3, and writes to 8 or -2 are dropped.
  EXPECT_EQ(TL_SetLogEventMode(0, "c8.log"), -3);
  TL_LogEvent(7, "seven");
  TL_LogEvent(8, "nowhere");
  TL_LogEvent(-2, "nowhere");
  EXPECT_EQ(setup.tree().Read("c7.log"), "seven\r\n");
}

TEST(TLLogEvent, AKeptOpenChannelWhoseFileCannotOpenStaysEmpty) {
  LogTestSetup setup;
  ASSERT_TRUE(setup.tree().MakeFile("blocker", "file, not a folder"));
  // The index is handed out even though the file cannot open beneath a plain file. The write is
  // lost, and the next channel still gets 2.
  const int index = TL_SetLogEventMode(TL_LOG_KEEP_OPEN, "blocker/x.log");
  EXPECT_EQ(index, 1);
  TL_LogEvent(index, "lost");
  EXPECT_EQ(TL_SetLogEventMode(0, "next.log"), 2);
}

TEST(TLLogEvent, LevelsFilterLines) {
  LogTestSetup setup;
  // A line passes when its level is no higher than the channel's 0x10000000. Level 0x10000001
  // passes too, so the low bits take no part in the comparison. Empty text at a passing level
  // still writes nothing.
  const int channel = TL_SetLogEventMode(0x10000000, "level.log");
  struct Case {
    unsigned int level;
    const char* text;
  } cases[] = {{0x20000000, "high"}, {0x30000000, "top"}, {0x10000000, "same"},
               {0, "zero"}, {0x10000000, ""}, {0x10000001, "low bits ignored"}};
  for (const Case& c : cases) TL_LevelLogEvent(c.level, channel, c.text);
  TL_LevelLogEventV(0x20000000, channel, "%s", "formatted high");
  TL_LevelLogEventV(0x10000000, channel, "%s %d", "formatted", 1);
  EXPECT_EQ(setup.tree().Read("level.log"), "same\r\nzero\r\nlow bits ignored\r\nformatted 1\r\n");

  // Channel 0 was made with level 0, so only level-0 lines reach it.
  TL_LevelLogEventV(0x10000000, "%s", "default channel has level 0");
  TL_LevelLogEventV(0, "%s", "level 0 passes");
  EXPECT_EQ(setup.tree().Read("pendrel" + kDay + "_000.log").find("default channel"), std::string::npos);
  EXPECT_NE(setup.tree().Read("pendrel" + kDay + "_000.log").find("level 0 passes\r\n"), std::string::npos);
}

TEST(TLLogEvent, NullLeveledTextWritesThePrefixesAlone) {
  LogTestSetup setup;
  const int channel = TL_SetLogEventMode(TL_LOG_TIME, "prefix.log");
  // With TL_LOG_TIME and null text, only the date and time prefix is written, with no line ending.
  TL_LevelLogEvent(0, channel, nullptr);
  EXPECT_EQ(setup.tree().Read("prefix.log"), kDay + " 120000  ");
}

TEST(TLLogEvent, DataResourceAndSystemLogForms) {
  LogTestSetup setup;
  ASSERT_TRUE(setup.tree().MakeFile("msg.ini", "[logmsg]\n1=plain text\n2=%d parts\n"));
  ASSERT_EQ(TL_LoadStringSource(setup.Path("msg.ini").c_str(), "logmsg"), 1);
  const int channel = TL_SetLogEventMode(0, "forms.log");
  const char bytes[] = {'<', 0, '>'};
  // TL_LogData writes the given bytes raw, nul included, then the text and \r\n. A null text
  // leaves just the bytes and the ending, and a null pointer or a zero length writes nothing.
  TL_LogData(channel, bytes, 3, "text");
  TL_LogData(channel, bytes, 1, nullptr);
  TL_LogData(channel, nullptr, 3, "no data");
  TL_LogData(channel, bytes, 0, "no length");
  TL_LogEventS(channel, "logmsg", "1");
  TL_LogEventSV(channel, "logmsg", "2", 3);
  // A missing key writes nothing, in either form. The expected 33 bytes are 9 for the first data
  // line, 3 for the second, 12 for "plain text" and 9 for "3 parts".
  TL_LogEventS(channel, "logmsg", "9");
  TL_LogEventSV(channel, "logmsg", "9", 3);
  EXPECT_EQ(setup.tree().Read("forms.log"), std::string("<\0>text\r\n<\r\nplain text\r\n3 parts\r\n", 33));
  // The %n sits in an argument consumed by %s, so it reaches the system log as text.
  TL_LogSysEvent(nullptr, "%s", "pendrel test line with %n in it");
}

TEST(TLLogEvent, SizeRolloverTakesTheNextFreeNumberAndADayChangeRestarts) {
  LogTestSetup setup;
  // This channel has a 5 MiB limit and, as the first extra channel, gets index 1.
  const int channel = TL_SetLogEventMode(kRolling | 5, "roll/trade.log");
  ASSERT_EQ(channel, 1);
  TL_LogEvent(channel, "one");
  const std::string first = "roll/trade" + kDay + "_000.log";
  ASSERT_EQ(setup.tree().Read(first), "one\r\n");

  // A check while the file is under the limit changes nothing.
  TL_CheckLogChannels();
  TL_LogEvent(channel, "still one");
  // One byte over 5 MiB, so the next check opens _001 and leaves _000 in place.
  ASSERT_TRUE(Grow(setup.Path(first), 5 * 1048576 + 1));
  TL_CheckLogChannels();
  TL_LogEvent(channel, "two");
  EXPECT_EQ(setup.tree().Read("roll/trade" + kDay + "_001.log"), "two\r\n");
  EXPECT_TRUE(setup.tree().Exists(first));

  // _002 is taken by another file, so the next rollover skips to _003 and leaves _002 untouched.
  ASSERT_TRUE(setup.tree().MakeFile("roll/trade" + kDay + "_002.log", "taken"));
  ASSERT_TRUE(Grow(setup.Path("roll/trade" + kDay + "_001.log"), 5 * 1048576 + 1));
  TL_CheckLogChannels();
  TL_LogEvent(channel, "three");
  EXPECT_EQ(setup.tree().Read("roll/trade" + kDay + "_003.log"), "three\r\n");
  EXPECT_EQ(setup.tree().Read("roll/trade" + kDay + "_002.log"), "taken");

  // A new day starts the numbering again at _000.
  setup.SetNow(LogTestSetup::NoonOf(2024, 3, 10));
  TL_CheckLogChannels();
  TL_LogEvent(channel, "four");
  EXPECT_EQ(setup.tree().Read("roll/trade" + kNextDay + "_000.log"), "four\r\n");
  EXPECT_TRUE(setup.tree().Exists("roll/trade" + kDay + "_003.log"));
}

TEST(TLLogEvent, ACheckThatReadTheDayBeforeAnotherNeverMovesTheChannelBack) {
  LogTestSetup setup;
  const int channel = TL_SetLogEventMode(kRolling | 5, "late/trade.log");
  TL_LogEvent(channel, "before midnight");
  g_stalledThread = 0;
  g_stalledRead = false;
  g_otherCheckDone = false;
  // From here, the late thread's first clock read stalls until the main thread's check has moved
  // the channel to the next day. If the late check then acted on the day it read, the channel
  // would go back and "after midnight" would land in the old file.
  TL_SetLogClock(&StallOnce);
  std::thread late([] {
    g_stalledThread = TL_GetCurrentThreadId();
    TL_CheckLogChannels();
  });
  // The late thread is now held in StallOnce for up to a second, so the main thread's check runs
  // between its read of the day and its decision.
  EXPECT_TRUE(testsupport::WaitUntil([] { return g_stalledRead.load(); }));  // and on: the thread is joined

  setup.SetNow(LogTestSetup::NoonOf(2024, 3, 10));
  TL_CheckLogChannels();
  g_otherCheckDone = true;
  late.join();
  TL_SetLogClock(&LogTestSetup::Now);
  TL_LogEvent(channel, "after midnight");
  EXPECT_EQ(setup.tree().Read("late/trade" + kNextDay + "_000.log"), "after midnight\r\n");
  EXPECT_EQ(setup.tree().Read("late/trade" + kDay + "_000.log"), "before midnight\r\n");
}

TEST(TLLogEvent, DeletingRolloverRemovesTheFileLeftBehind) {
  LogTestSetup setup;
  // TL_LOG_DELETE_OLD with a 1 MiB limit removes the file left behind, both by a size rollover and
  // by a day change.
  const int channel = TL_SetLogEventMode(kRolling | TL_LOG_DELETE_OLD | 1, "del.log");
  TL_LogEvent(channel, "old");
  const std::string first = "del" + kDay + "_000.log";
  ASSERT_TRUE(Grow(setup.Path(first), 1048577));
  TL_CheckLogChannels();
  TL_LogEvent(channel, "new");
  EXPECT_FALSE(setup.tree().Exists(first));
  EXPECT_EQ(setup.tree().Read("del" + kDay + "_001.log"), "new\r\n");

  setup.SetNow(LogTestSetup::NoonOf(2024, 3, 10));
  TL_CheckLogChannels();
  TL_LogEvent(channel, "next day");
  EXPECT_FALSE(setup.tree().Exists("del" + kDay + "_001.log"));
  EXPECT_EQ(setup.tree().Read("del" + kNextDay + "_000.log"), "next day\r\n");
}

TEST(TLLogEvent, KeptNamesAndUnlimitedChannelsDoNotRoll) {
  LogTestSetup setup;
  // Neither a size nor a day change rolls this file. TL_LOG_KEEP_NAME keeps the undated kept.log
  // across the day change, and TL_LOG_NO_SIZE_LIMIT ignores its size.
  const int kept = TL_SetLogEventMode(kRolling | TL_LOG_KEEP_NAME | TL_LOG_NO_SIZE_LIMIT, "kept.log");
  TL_LogEvent(kept, "a");
  ASSERT_TRUE(Grow(setup.Path("kept.log"), 5 * 1048576));
  setup.SetNow(LogTestSetup::NoonOf(2024, 3, 10));
  TL_CheckLogChannels();
  TL_LogEvent(kept, "b");
  struct stat info {};
  ASSERT_EQ(stat(setup.Path("kept.log").c_str(), &info), 0);
  // Grow extended the 3-byte file to exactly 5 MiB, and "b\r\n" then added 3 bytes.
  EXPECT_EQ(info.st_size, 5 * 1048576 + 3);
}

TEST(TLLogEvent, ChannelZeroAloneIsCheckedAndWrittenOut) {
  LogTestSetup setup;
  // Buffered lines stay queued until a check writes them; closing with -1 writes out the rest.
  ASSERT_EQ(TL_SetDefaultLogEventMode(TL_LOG_BUFFERED, "buffered.log"), 0);
  TL_LogEvent("queued");
  TL_CheckLogChannels();
  EXPECT_EQ(setup.tree().Read("buffered.log"), "queued\r\n");
  TL_LogEvent("at close");
  TL_CloseLogEvent(-1);
  EXPECT_EQ(setup.tree().Read("buffered.log"), "queued\r\nat close\r\n");
}

TEST(TLLogEvent, QueuedLinesReachTheFileWhenTheProcessExits) {
  LogTestSetup setup;
  // Runs in a child so that std::exit ends a real process; the parent then reads what the exit
  // path wrote.
  const auto child = testsupport::RunInChild([]() -> int {
    g_mainThread = TL_GetCurrentThreadId();
    TL_SetLogClock(&NoteWriterCheck);
    TL_SetDefaultLogEventMode(TL_LOG_BUFFERED, "exit.log");
    // The writer's first check is behind us and its next one seconds away.
    if (!testsupport::WaitUntil([] { return g_writerChecked.load(); })) return 1;
    // The line is only queued, so it reaches exit.log solely through what runs as the process
    // exits.
    TL_LogEvent("last words");
    std::exit(0);
  });
  EXPECT_EQ(child.ExitCode(), 0);
  EXPECT_EQ(setup.tree().Read("exit.log"), "last words\r\n");
}

TEST(TLLogEvent, WithNoRolloverNumberLeftTheChannelKeepsItsFile) {
  LogTestSetup setup;
  // Buffered, with a 1 MiB limit.
  const int channel = TL_SetLogEventMode(TL_LOG_DAYFILE | TL_LOG_BUFFERED | 1, "full.log");
  const std::string file = "full" + kDay + "_000.log";
  TL_LogEvent(channel, "first");
  TL_CheckLogChannels();
  ASSERT_EQ(setup.tree().Read(file), "first\r\n");
  // Numbers run out before the file grows: the writer thread checks the channels on its own
  // tick, and a check in between would roll over to number 1.
  CTLLogChannel::m_lLastFileNo = 999;
  ASSERT_TRUE(Grow(setup.Path(file), 1048577));
  TL_LogEvent(channel, "after");
  TL_CheckLogChannels();
  TL_CheckLogChannels();
  const std::string text = setup.tree().Read(file);
  // The file keeps growing in place: 1048577 bytes plus "after\r\n", written once across two
  // checks. No _1000 file appears.
  EXPECT_EQ(text.size(), 1048577u + 7u);
  EXPECT_EQ(Count(text, "after\r\n"), 1);
  EXPECT_FALSE(setup.tree().Exists("full" + kDay + "_1000.log"));
}

TEST(TLLogEvent, ClosingByIndexWritesTheQueueAndRetiresTheIndex) {
  LogTestSetup setup;
  const int channel = TL_SetLogEventMode(TL_LOG_BUFFERED, "closing.log");
  TL_LogEvent(channel, "pending");
  EXPECT_EQ(TL_CloseLogEvent(channel), 0);
  EXPECT_EQ(setup.tree().Read("closing.log"), "pending\r\n");
  TL_LogEvent(channel, "gone");
  TL_CheckLogChannels();
  EXPECT_EQ(setup.tree().Read("closing.log"), "pending\r\n");
  // Closed indices are not handed out again, so the next channel gets channel + 1; closing an
  // unused index returns 0.
  EXPECT_EQ(TL_SetLogEventMode(0, "other.log"), channel + 1);
  EXPECT_EQ(TL_CloseLogEvent(9), 0);
}

TEST(TLLogEvent, ChannelZeroCanBeSetAgain) {
  LogTestSetup setup;
  // Setting channel 0 again sends later lines to the new file, here dated and placed in a
  // subfolder that did not exist before.
  TL_SetDefaultLogEventMode(TL_LOG_KEEP_OPEN, "zero-a.log");
  TL_LogEvent("a");
  TL_SetDefaultLogEventMode(TL_LOG_KEEP_OPEN | TL_LOG_DAYFILE, "sub/zero-b.log");
  TL_LogEvent("b");
  EXPECT_EQ(setup.tree().Read("zero-a.log"), "a\r\n");
  EXPECT_EQ(setup.tree().Read("sub/zero-b" + kDay + "_000.log"), "b\r\n");
}

TEST(TLLogEvent, LinesOfManyThreadsStayWhole) {
  LogTestSetup setup;
  // Four threads write to a kept-open channel with ids and to a buffered one while checks run
  // among them. All 4 x 200 lines must come out whole in each file.
  const int kept = TL_SetLogEventMode(TL_LOG_KEEP_OPEN | TL_LOG_IDS, "threads.log");
  const int buffered = TL_SetLogEventMode(TL_LOG_BUFFERED, "queued.log");
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([=] {
      for (int i = 0; i < 200; ++i) {
        TL_LogEventV(kept, "line %d of %d", i, t);
        TL_LogEventV(buffered, "q %d %d", i, t);
        if (i % 50 == 0) TL_CheckLogChannels();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  TL_CloseLogEvent(-1);
  const std::regex line("pid:[0-9]+ thread:[0-9]+ line [0-9]+ of [0-3]\r\n");
  const std::string text = setup.tree().Read("threads.log");
  EXPECT_EQ(std::distance(std::sregex_iterator(text.begin(), text.end(), line), std::sregex_iterator()), 800);
  EXPECT_EQ(Count(setup.tree().Read("queued.log"), "\r\n"), 800);
}

TEST(CTLLogChannel, ReplaceFileNamePutsTheDateInPlace) {
  struct Case {
    const char* path;
    const char* result;
    int offset;
  } cases[] = {
      {"/var/log/pendrel.log", "/var/log/pendrel20240309_000.log", 16},
      {"/a/%DAY%/x.log", "/a/20240309_000/x.log", 3},
      {"/a/b.c/noext", "/a/b.c/noext.20240309_000", 13},
      {"/a/name.tar.gz", "/a/name.tar20240309_000.gz", 11},
  };
  // ReplaceFileName puts the date text in place of %DAY% when present; otherwise it goes before
  // the last dot of the file name, or after an added dot when the name has none. It returns the
  // offset where the date begins: 16 is the length of "/var/log/pendrel", and for "/a/b.c/noext"
  // the folder's dot is not used and 13 counts the added dot.
  for (const Case& c : cases) {
    char path[CTLLogChannel::kPathSize];
    snprintf(path, sizeof path, "%s", c.path);
    EXPECT_EQ(ReplaceFileName(path, "%DAY%", "20240309_000"), c.offset) << c.path;
    EXPECT_STREQ(path, c.result);
  }
  // A result that would not fit in kPathSize returns -1 and leaves the path as it was.
  char longPath[CTLLogChannel::kPathSize];
  const std::string tooLong = "/" + std::string(250, 'n') + ".log";
  snprintf(longPath, sizeof longPath, "%s", tooLong.c_str());
  EXPECT_EQ(ReplaceFileName(longPath, "%DAY%", "20240309_000"), -1);
  EXPECT_EQ(std::string(longPath), tooLong);
}
