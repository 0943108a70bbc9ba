/*
 * Checks how the trade configuration files of a level are named and handed out. ForeachTradeConfig
 * builds each path of a level from a base folder, broker and user, and passes it with a level word
 * and flags to a delegate. The Recorder delegate collects those calls so each case can compare the
 * whole list, order included. Further tests cover refused names, the path length limit, the
 * passport folder from GetOtherTradeConfigFileName, and TradeConfigOpener. Its Opener makes the
 * folders and files each config in a CQovanConfigMan, and its Remover takes them out again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/CQovanConfigMan.h"
#include "support/TempTree.h"
#include "trade_client/TradeConfigFiles.h"
#include "trade_client/TradeConfigOpener.h"

namespace {

// One delegate call as Recorder sees it; the defaulted equality lets EXPECT_EQ compare whole call
// lists.
struct Call {
  unsigned int level;
  std::string path;
  unsigned int flags;
  bool operator==(const Call&) const = default;
};

// Prints in hex so that a failed comparison shows level words in the same form as the table's
// literals; the hex flag stays set on the stream afterwards.
std::ostream& operator<<(std::ostream& out, const Call& call) {
  return out << std::hex << call.level << " " << call.path << " " << call.flags;
}

struct Recorder {
  std::vector<Call> calls;
  // Copies the path into a std::string so the recorded list does not depend on the caller's
  // buffer, and answers 0 for every file.
  int Record(unsigned int level, const char* path, unsigned int flags) {
    calls.push_back({level, path, flags});
    return 0;
  }
  // Binds Record to this recorder, so the recorder must outlive each ForeachTradeConfig call that
  // uses the delegate.
  TradeConfigDelegate Delegate() { return TradeConfigDelegate(this, &Recorder::Record); }
};

// One table row: the arguments, the expected return and the exact calls expected, which are empty
// whenever the return is an error.
struct Case {
  unsigned int level;
  const char* base;
  const char* broker;
  const char* user;
  int result;
  std::vector<Call> calls;
};

}  // namespace

TEST(ForeachTradeConfig, NamesEachFileOfALevelInTableOrder) {
  // The level word keeps the requested level in its low byte, except the ser_pass file of level 7,
  // which is filed under 6. Level 0x17 names the same files as 7, and user-level files carry flag
  // 0x10. Without a base, null or empty names give the %s patterns. With a base, a missing broker
  // or user is an error, and levels 6 and 0 are refused.
  const std::vector<Case> cases = {
      {4, "/b/", "X", "y", 0,
       {{0x1000004, "/b/config/trade/communal/commu.ini", 0},
        {0x2000004, "/b/config/trade/communal/server.ini", 0},
        {0x5000004, "/b/config/trade/communal/qovan.ini", 0},
        {0x4000004, "/b/bin/trade/resource/string/string.ini", 0}}},
      {5, "/b/", "Brk", nullptr, 0,
       {{0x2000005, "/b/config/trade/communal/@Brk/server.ini", 0},
        {0x5000005, "/b/config/trade/communal/@Brk/qovan.ini", 0}}},
      {7, "/b/", "Brk", "usr", 0,
       {{0x2000007, "/b/userdata/trade/usr/@Brk/communal/server.ini", 0x10},
        {0x5000007, "/b/userdata/trade/usr/@Brk/communal/qovan.ini", 0x10},
        {0x2000006, "/b/data/trade/cache/usr/@Brk/communal/ser_pass.ini", 0x10}}},
      {0x17, "/b/", "Brk", "usr", 0,
       {{0x2000007, "/b/userdata/trade/usr/@Brk/communal/server.ini", 0x10},
        {0x5000007, "/b/userdata/trade/usr/@Brk/communal/qovan.ini", 0x10},
        {0x2000006, "/b/data/trade/cache/usr/@Brk/communal/ser_pass.ini", 0x10}}},
      // Without a base folder: the patterns, which is all removing a level needs.
      {5, nullptr, nullptr, nullptr, 0,
       {{0x2000005, "config/trade/communal/@%s/server.ini", 0}, {0x5000005, "config/trade/communal/@%s/qovan.ini", 0}}},
      {7, nullptr, "", "", 0,
       {{0x2000007, "userdata/trade/%s/@%s/communal/server.ini", 0x10},
        {0x5000007, "userdata/trade/%s/@%s/communal/qovan.ini", 0x10},
        {0x2000006, "data/trade/cache/%s/@%s/communal/ser_pass.ini", 0x10}}},
      {5, "/b/", "", "usr", TRADE_CONFIG_NO_BROKER, {}},
      {5, "/b/", nullptr, "usr", TRADE_CONFIG_NO_BROKER, {}},
      {7, "/b/", "Brk", "", TRADE_CONFIG_NO_USER, {}},
      {7, "/b/", "", "usr", TRADE_CONFIG_NO_BROKER, {}},
      {6, "/b/", "Brk", "usr", TRADE_CONFIG_BAD_LEVEL, {}},
      {0, "/b/", "Brk", "usr", TRADE_CONFIG_BAD_LEVEL, {}},
  };
  for (const Case& c : cases) {
    Recorder recorder;
    EXPECT_EQ(ForeachTradeConfig(c.level, c.base, c.broker, c.user, recorder.Delegate()), c.result) << c.level;
    EXPECT_EQ(recorder.calls, c.calls) << std::hex << c.level;
  }
}

TEST(ForeachTradeConfig, RefusesNamesThatLeaveTheirFolderOrBreakAnIniLine) {
  // Each name holds a folder separator, a dot pair anywhere, a section bracket, a key-value sign
  // or a line break. It is refused both as broker and as user before any call is made, and the
  // passport folder comes back empty.
  const char* refused[] = {"a/b", "a\\b", "..", "x..y", "[s]", "a]", "k=v", "line\nfeed"};
  for (const char* name : refused) {
    Recorder broker;
    EXPECT_EQ(ForeachTradeConfig(5, "/b/", name, "u", broker.Delegate()), TRADE_CONFIG_BAD_NAME) << name;
    Recorder user;
    EXPECT_EQ(ForeachTradeConfig(7, "/b/", "B", name, user.Delegate()), TRADE_CONFIG_BAD_NAME) << name;
    EXPECT_TRUE(broker.calls.empty() && user.calls.empty()) << name;
    EXPECT_TRUE(GetOtherTradeConfigFileName(TRADE_CONFIG_PASSPORT, "/b/", name, "u").IsEmpty()) << name;
  }
  // Single dots, spaces and @ stay allowed, so all three user-level files are named.
  Recorder accepted;
  EXPECT_EQ(ForeachTradeConfig(7, "/b/", "Brk.1 x", "a.b@c", accepted.Delegate()), 0);
  EXPECT_EQ(accepted.calls.size(), 3u);
}

TEST(ForeachTradeConfig, RefusesAPathOverTheLimitInsteadOfCuttingIt) {
  // "/b/data/trade/cache/" + user + "/@" + broker + "/communal/ser_pass.ini" is the longest path.
  const std::string fixed = "/b/data/trade/cache//@/communal/ser_pass.ini";
  // The fixed text, plus this user, plus the one-letter broker "B", comes to fixed + (MAX - fixed
  // - 1) + 1 = TRADE_CONFIG_MAX_PATH characters, so a path of exactly the limit is accepted.
  const std::string user(TRADE_CONFIG_MAX_PATH - fixed.size() - 1, 'u');
  Recorder fits;
  EXPECT_EQ(ForeachTradeConfig(7, "/b/", "B", user.c_str(), fits.Delegate()), 0);
  ASSERT_EQ(fits.calls.size(), 3u);
  EXPECT_EQ(fits.calls[2].path.size(), static_cast<size_t>(TRADE_CONFIG_MAX_PATH));

  Recorder tooLong;
  // "BB" puts the longest path one character over the limit. The whole level is refused before its
  // first file, as the empty call list shows, and no shortened path is named.
  EXPECT_EQ(ForeachTradeConfig(7, "/b/", "BB", user.c_str(), tooLong.Delegate()), TRADE_CONFIG_PATH_TOO_LONG);
  EXPECT_TRUE(tooLong.calls.empty()) << "no file of the level is named when one path is too long";
}

TEST(GetOtherTradeConfigFileName, GivesThePassportFolderOnly) {
  EXPECT_EQ(std::string(GetOtherTradeConfigFileName(TRADE_CONFIG_PASSPORT, "/b/", "Brk", "usr").c_str()),
            "/b/data/trade/cache/usr/@Brk/passport/");
  // A null broker with an empty user gives the pattern under the base.
  EXPECT_EQ(std::string(GetOtherTradeConfigFileName(TRADE_CONFIG_PASSPORT, "/b/", nullptr, "").c_str()),
            "/b/data/trade/cache/%s/@%s/passport/");
  EXPECT_TRUE(GetOtherTradeConfigFileName(TRADE_CONFIG_PASSPORT, "/b/", "Brk", "").IsEmpty())
      << "one name cannot fill both folders";
  EXPECT_TRUE(GetOtherTradeConfigFileName(TRADE_CONFIG_PASSPORT, "/b/", "", "usr").IsEmpty());
  // A level word other than TRADE_CONFIG_PASSPORT, here that of a user-level server file, gives an
  // empty name.
  EXPECT_TRUE(GetOtherTradeConfigFileName(0x2000007, "/b/", "Brk", "usr").IsEmpty());
}

TEST(TradeConfigOpener, MakesTheFoldersAndFilesTheUserLevel) {
  testsupport::TempTree tree;
  CQovanConfigMan manager;
  TradeConfigOpener opener(manager);
  const std::string base = tree.root() + "/";
  // Opener makes the folders of the user-level paths and files each one in the manager under its
  // level word.
  ASSERT_EQ(ForeachTradeConfig(7, base.c_str(), "B", "u", opener.Opener()), 0);
  EXPECT_TRUE(tree.Exists("data/trade/cache/u/@B/communal"));
  EXPECT_TRUE(tree.Exists("userdata/trade/u/@B/communal"));
  int first = 0;
  int count = 0;
  // FindConfig fills first and count; exactly one config is filed under the ser_pass level word.
  ASSERT_NE(manager.FindConfig(0x2000006, first, count), nullptr);
  EXPECT_EQ(count, 1);

  // The Remover needs only the patterns, so a null base and null names are enough; FindConfig with
  // level 0 must then find nothing.
  ASSERT_EQ(ForeachTradeConfig(7, nullptr, nullptr, nullptr, opener.Remover()), 0);
  EXPECT_EQ(manager.FindConfig(0, first, count), nullptr) << "nothing left filed";
}
