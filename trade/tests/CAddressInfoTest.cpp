#include <gtest/gtest.h>

#include <string>

#include "clientinterface/CAddressInfo.h"
#include "clientinterface/CAddressInfoArray.h"

namespace {

std::string Printed(const char* text) {
  CAddressInfo address;
  address.BuildFromString(text);
  return std::string(address.toString());
}

std::string Hosts(const CAddressArray& array) {
  std::string hosts;
  for (int i = 0; i < array.GetSize(); ++i) hosts += array[i].m_szAddress;
  return hosts;
}

TEST(CAddressInfo, TextFormsParseAndPrint) {
  const struct {
    const char* text;
    int result;
    const char* printed;
  } cases[] = {
      {"127.0.0.1:8002", 0, "127.0.0.1:8002:0:0"},
      {"127.0.0.1:8002:-5:3", 0, "127.0.0.1:8002:-5:3"},
      {"127.0.0.1::8002", 0, "127.0.0.1:8002:0:0"},
      {"h:70000", 0, "h:4464:0:0"},  // the 16-bit cut of the port, as specified
      {"h:80:7", 0, "h:80:7:0"},
      {"h:80:1:2:ignored", 0, "h:80:1:2"},
      {"hostonly", -1, ":0:0:0"},
      {"h:0", -1, "h:0:0:0"},
      {"h:port", -1, "h:0:0:0"},
      {"", -1, ":0:0:0"},
  };
  for (const auto& c : cases) {
    CAddressInfo address;
    EXPECT_EQ(address.BuildFromString(c.text), c.result) << c.text;
    EXPECT_EQ(Printed(c.text), c.printed) << c.text;
  }
}

TEST(CAddressInfo, LongHostKeeps63Characters) {
  const std::string host(70, 'h');
  CAddressInfo address;
  ASSERT_EQ(address.BuildFromString((host + ":1").c_str()), 0);
  EXPECT_EQ(std::string(address.m_szAddress), host.substr(0, 63));
}

TEST(CAddressInfo, CompareIgnoresCaseWeightAndGroup) {
  CAddressInfo a;
  CAddressInfo b;
  a.BuildFromString("Host.Example:80:1:2");
  b.BuildFromString("host.example:80:9:9");
  EXPECT_EQ(a.Compare(b), 0);
  EXPECT_LT(a.Compare("host.example", 81), 0);
  EXPECT_NE(a.Compare("other", 80), 0);
  a.Empty();
  EXPECT_FALSE(a.IsValid());
}

TEST(CAddressInfo, ListTextsAddWithoutDuplicatesAtAPosition) {
  CAddressArray array;
  EXPECT_EQ(BuildAddrArray("a:1|b:2|a:1", -1, array), 0);
  EXPECT_EQ(Hosts(array), "ab");

  CAddressArray front;
  BuildAddrArray("c:3", -1, front);
  BuildAddrArray("a:1|b:2|A:1||bad|c:3", 0, front);
  EXPECT_EQ(Hosts(front), "bac");

  pendrel::CString text = "x|";
  AddrArrayToString(array, text);
  EXPECT_EQ(std::string(text), "x|a:1:0:0|b:2:0:0|");
  CAddressArray empty;
  pendrel::CString unchanged = "keep";
  AddrArrayToString(empty, unchanged);
  EXPECT_EQ(std::string(unchanged), "keep");
}

// A list of count distinct addresses "h<i>:<1000 + i % 50000>", each given a second time in
// upper case with another weight, which the first must win over.
std::string DoubledAddresses(int count) {
  std::string text;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < count; ++i) {
      text += (pass == 0 ? "h" : "H") + std::to_string(i) + ":" + std::to_string(1000 + i % 50000);
      text += pass == 0 ? "|" : ":7|";
    }
  }
  return text;
}

// 40,000 addresses, each twice: a scan of the array per address made this quadratic (seconds).
// The array keeps the first of each in order, at the end or in front (the last added first),
// up to its capacity, and takes more afterwards only while it has room.
TEST(CAddressInfo, LongListsKeepTheFirstOfEachAddressUpToTheArraysRoom) {
  constexpr int kCount = 40000;
  const std::string text = DoubledAddresses(kCount);
  for (const int position : {-1, 0}) {
    SCOPED_TRACE(position);
    CAddressArray array;
    BuildAddrArray("kept:1", -1, array);
    EXPECT_EQ(BuildAddrArray(text.c_str(), position, array), 0);
    ASSERT_EQ(array.GetSize(), CAddressArray::kMaxCount);
    const int newest = CAddressArray::kMaxCount - 2;  // the last address that found room
    const CAddressInfo& first = array[position == 0 ? newest : 1];
    const CAddressInfo& last = array[position == 0 ? 0 : newest + 1];
    EXPECT_STREQ(first.m_szAddress, "h0");
    EXPECT_STREQ(last.m_szAddress, ("h" + std::to_string(newest)).c_str());
    EXPECT_EQ(last.m_nWeight, 0) << "the first of the pair wins";
    EXPECT_STREQ(array[position == 0 ? CAddressArray::kMaxCount - 1 : 0].m_szAddress, "kept");
    BuildAddrArray("more:1", -1, array);
    EXPECT_EQ(array.GetSize(), CAddressArray::kMaxCount) << "no room is left";
  }
}

// --- candidate lists ---

std::string Picks(CAddressInfoArray& candidates, unsigned int group, int times) {
  std::string picked;
  for (int i = 0; i < times; ++i) {
    CAddressInfo* address = candidates.GetNextAddressInfo(group);
    picked += address == nullptr ? "-" : address->m_szAddress;
  }
  return picked;
}

TEST(CAddressInfoArray, GroupZeroIsRoundRobinThenNothing) {
  CAddressInfoArray candidates;
  EXPECT_EQ(candidates.BuildFromString("a:1|b:2|c:3", 0), 3);
  EXPECT_EQ(Picks(candidates, 0, 4), "abc-");
  candidates.ClearExistAddress();
  EXPECT_EQ(Picks(candidates, 0, 1), "a");
}

TEST(CAddressInfoArray, CursorWrapsWithoutOverflow) {
  CAddressInfoArray candidates;
  candidates.BuildFromString("a:1|b:2", 0);
  candidates.m_nNextIndex = 0x7FFFFFFF;
  EXPECT_EQ(Picks(candidates, 0, 3), "ba-");  // 0x7FFFFFFF % 2, then 0
  EXPECT_GE(candidates.m_nNextIndex, 0);
}

TEST(CAddressInfoArray, GroupPicksTakeTheExactGroupElseTheNearest) {
  CAddressInfoArray candidates;
  candidates.BuildFromString("g5:1:0:5|g9:1:0:9|g7:1:0:7", 0);
  const std::string first = Picks(candidates, 8, 1);
  EXPECT_TRUE(first == "g9" || first == "g7") << first;
  EXPECT_EQ(Picks(candidates, 8, 3).size(), 5u);  // the other of g9/g7 ("g?"), g5, then "-"

  CAddressInfoArray exact;
  exact.BuildFromString("g5:1:0:5|g9:1:0:9|g8:1:0:8", 0);
  EXPECT_EQ(Picks(exact, 8, 1), "g8");
  EXPECT_TRUE(exact.IsExistAddr(2));
}

TEST(CAddressInfoArray, RandomPickNeverRepeatsAMarkedCandidate) {
  CAddressInfoArray candidates;
  candidates.BuildFromString("a:1|b:2|c:3|d:4", 0);
  candidates.SetExistAddr(1);
  std::string picked;
  for (int i = 0; i < 3; ++i) {
    CAddressInfo* address = candidates.GetRandomAddressInfo();
    ASSERT_NE(address, nullptr);
    picked += address->m_szAddress;
  }
  EXPECT_EQ(picked.find('b'), std::string::npos);
  EXPECT_EQ(picked.size(), 3u);
  EXPECT_NE(picked[0], picked[1]);
  EXPECT_EQ(candidates.GetRandomAddressInfo(), nullptr);
}

TEST(CAddressInfoArray, SetAddressFirstSwapsEntriesButNotMarks) {
  CAddressInfoArray candidates;
  candidates.BuildFromString("a:1|b:2|c:3", 0);
  candidates.SetExistAddr(0);
  CAddressInfo c;
  c.BuildFromString("C:3");
  candidates.SetAddressFirst(c);
  EXPECT_EQ(std::string(candidates.GetAddressInfo(0)->m_szAddress), "c");
  EXPECT_EQ(std::string(candidates.GetAddressInfo(2)->m_szAddress), "a");
  EXPECT_TRUE(candidates.IsExistAddr(0));
  EXPECT_FALSE(candidates.IsExistAddr(2));
  CAddressInfo d;
  d.BuildFromString("d:4");
  candidates.SetAddressFirst(d);
  EXPECT_EQ(candidates.GetAddressCount(), 4);
  EXPECT_EQ(std::string(candidates.GetAddressInfo(0)->m_szAddress), "d");
  EXPECT_EQ(candidates.GetAddressInfo(4), nullptr);
  EXPECT_EQ(candidates.GetAddressInfo(-1), nullptr);
}

// The session's candidates from a hostile list: every merge mode reads it in one pass and the
// candidates still rotate afterwards.
TEST(CAddressInfoArray, LongListsMergeInEveryModeAndStayUsable) {
  const std::string text = DoubledAddresses(40000);
  for (const int merge : {CAddressInfoArray::MERGE_REPLACE, CAddressInfoArray::MERGE_NEW_FIRST,
                          CAddressInfoArray::MERGE_APPEND}) {
    SCOPED_TRACE(merge);
    CAddressInfoArray candidates;
    candidates.BuildFromString("old:1|h1:1001", CAddressInfoArray::MERGE_REPLACE);
    candidates.SetExistAddr(0);
    EXPECT_EQ(candidates.BuildFromString(text.c_str(), merge), CAddressArray::kMaxCount);
    CAddressInfo old;
    old.BuildFromString("old:1");
    const int oldAt = candidates.FindAddressInfo(old);
    EXPECT_EQ(oldAt < 0, merge == CAddressInfoArray::MERGE_REPLACE);
    if (oldAt >= 0) {
      EXPECT_TRUE(candidates.IsExistAddr(oldAt)) << "the mark went with its candidate";
    }
    ASSERT_NE(candidates.GetNextAddressInfo(0), nullptr);
  }
}

TEST(CAddressInfoArray, MergeModesKeepMarksWithTheirCandidates) {
  CAddressInfoArray candidates;
  candidates.BuildFromString("a:1|b:2", 0);
  candidates.SetExistAddress(*candidates.GetAddressInfo(1));
  EXPECT_EQ(candidates.BuildFromString("x:1|y:2", CAddressInfoArray::MERGE_NEW_FIRST), 4);
  EXPECT_EQ(std::string(candidates.GetAddressInfo(0)->m_szAddress), "y");
  EXPECT_TRUE(candidates.IsExistAddr(3));  // b moved from 1 to 3 with its mark
  EXPECT_FALSE(candidates.IsExistAddr(1));
  EXPECT_EQ(candidates.BuildFromString("z:9|a:1", CAddressInfoArray::MERGE_APPEND), 5);
  EXPECT_TRUE(candidates.IsExistAddr(3));
  EXPECT_EQ(candidates.BuildFromString("q:1", CAddressInfoArray::MERGE_REPLACE), 1);
  EXPECT_FALSE(candidates.IsExistAddr(0));
}

}  // namespace
