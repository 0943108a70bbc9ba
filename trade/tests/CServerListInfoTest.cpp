#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientinterface/CQovanISPInfo.h"
#include "clientinterface/CServerListInfo.h"
#include "clientinterface/CServerListVector.h"

namespace {

std::string Text(const pendrel::CString& text) { return std::string(static_cast<const char*>(text)); }

// Records the candidates a list passes on.
struct CandidateRecorder {
  int Lookup(const char* name, const CAddressInfo& address, unsigned int option) {
    seen.push_back(std::string(name) + "=" + Text(address.toString()) + "/" + std::to_string(option));
    return 0;
  }
  std::vector<std::string> seen;
};

TEST(CServerListInfo, TypeTexts) {
  const struct {
    const char* text;
    const char* data;
    unsigned int id;
    const char* name;
  } cases[] = {{"D,12,N", "D", 12, "N"}, {",12", "", 12, "old"}, {"D", "D", 7, "old"}};
  for (const auto& c : cases) {
    CServerListInfo list;
    list.m_strTypeName = "old";
    ASSERT_EQ(list.InitServerType("L", "x,7"), 0);
    list.UpdateServerType(c.text);
    EXPECT_EQ(Text(list.m_strTypeData), c.data) << c.text;
    EXPECT_EQ(list.m_nTypeId, c.id) << c.text;
    EXPECT_EQ(Text(list.m_strTypeName), c.name) << c.text;
  }
  CServerListInfo list;
  EXPECT_EQ(list.InitServerType("", "a,1,b"), -1);
  list.InitServerType("L", "D,12,N");
  pendrel::CString name;
  pendrel::CString text;
  list.GetServerTypeString(name, text);
  EXPECT_EQ(Text(name), "L");
  EXPECT_EQ(Text(text), "D,12,N");
}

TEST(CServerListInfo, EntryTexts) {
  CServerListInfo list;
  list.InitServerType("L", nullptr);
  ASSERT_EQ(list.AddAddressInfo("s1", "H:80,5", 0), 0);
  ASSERT_EQ(list.AddAddressInfo("s2", "H:81", CServerListInfo::ADD_NOT_USER), 0);
  ASSERT_EQ(list.AddAddressInfo("s3", "K:82,0x12345678", 0), 0);
  pendrel::CString text;
  ASSERT_EQ(list.GetAddressInfoString("s1", text), 0);
  EXPECT_EQ(Text(text), "H:80:0:0,5");
  EXPECT_EQ(list.FindAddrByName("S2")->m_dwOption, 1u);
  list.FindAddrByName("s3")->m_dwOption = 0x7F123456;
  list.GetAddressInfoString("s3", text);
  EXPECT_EQ(Text(text), "K:82:0:0,1193046");  // the option word cut to 24 bits
  EXPECT_EQ(list.GetAddressInfoString("none", text), -1);
  EXPECT_EQ(Text(list.FindServerName("h", 81)), "s2");
  CAddressInfo found;
  EXPECT_EQ(list.FindAddressInfo("s1", found), 0);
  EXPECT_EQ(found.m_nPort, 80);
}

TEST(CServerListInfo, AddingAnExistingNameNeedsTheReplaceFlag) {
  CServerListInfo list;
  list.InitServerType("L", nullptr);
  list.AddAddressInfo("first", "a:1", 0);
  list.AddAddressInfo("second", "b:2", 0);
  EXPECT_EQ(list.AddAddressInfo("FIRST", "c:3", 0), -1);
  EXPECT_EQ(Text(list.GetEntry(0)->m_addr.toString()), "a:1:0:0");
  EXPECT_EQ(list.AddAddressInfo("FIRST", "c:3", CServerListInfo::ADD_REPLACE), 0);
  ASSERT_EQ(list.GetEntryCount(), 2);
  EXPECT_EQ(Text(list.GetEntry(0)->m_addr.toString()), "c:3:0:0");
  EXPECT_EQ(Text(list.GetEntry(0)->m_strName), "FIRST");
  EXPECT_EQ(list.AddAddressInfo("", "c:3", 0), -1);
}

TEST(CServerListInfo, DeletingTheCurrentServerLeavesNone) {
  CServerListInfo list;
  list.InitServerType("L", nullptr);
  list.AddAddressInfo("a", "a:1", 0);
  list.AddAddressInfo("b", "b:2", 0);
  ASSERT_EQ(list.SetCurServerName("B"), 0);
  EXPECT_EQ(Text(list.GetCurServerName()), "b");
  EXPECT_EQ(list.DeleteAddressInfo("b"), 0);
  EXPECT_EQ(Text(list.GetCurServerName()), "");
  EXPECT_EQ(list.DeleteAddressInfo("b"), -1);
  EXPECT_EQ(list.SetCurServerName("missing"), -1);
}

bool OnlyTelecom(const char* name) { return std::string(name).find("tel") != std::string::npos; }

TEST(CServerListInfo, CandidatesPassTheCurrentServerFirstAndTheIspFilter) {
  CServerListInfo list;
  list.InitServerType("L", nullptr);
  list.AddAddressInfo("tel1", "a:1", 0);
  list.AddAddressInfo("uni1", "b:2", 0);
  list.AddAddressInfo("tel2", "c:3", 0);
  CandidateRecorder plain;
  list.GetAddressInfo(1, nullptr, AddressLookup(&plain, &CandidateRecorder::Lookup));
  EXPECT_EQ(plain.seen.size(), 3u);  // no current server: list order only

  list.SetCurServerName("tel2");
  list.m_fnIspFilter = ServerNameFilter(&OnlyTelecom);
  CandidateRecorder filtered;
  list.GetAddressInfo(1, nullptr, AddressLookup(&filtered, &CandidateRecorder::Lookup));
  EXPECT_EQ(filtered.seen, (std::vector<std::string>{"tel2=c:3:0:0/0", "tel1=a:1:0:0/0", "tel2=c:3:0:0/0"}));
  CandidateRecorder named;
  list.GetAddressInfo(1, "TEL1", AddressLookup(&named, &CandidateRecorder::Lookup));
  EXPECT_EQ(named.seen.front(), "tel1=a:1:0:0/0");
  CandidateRecorder other;
  list.GetAddressInfo(0, nullptr, AddressLookup(&other, &CandidateRecorder::Lookup));
  EXPECT_EQ(other.seen.size(), 2u);
}

// 80,000 keys of a server list's section, each name twice (the second time in upper case): a
// scan of the entries per key made this quadratic (tens of seconds). Without the replace flag the
// first entry of a name stays; with it the last one's address and spelling take the first one's
// place. Either way the order is the keys' and the list works on.
TEST(CServerListInfo, EightyThousandKeysLoadFirstOrLastWinsInOrder) {
  constexpr int kNames = 40000;
  for (const unsigned int flags : {0u, CServerListInfo::ADD_REPLACE}) {
    SCOPED_TRACE(flags);
    CServerListInfo list;
    list.InitServerType("L", nullptr);
    for (int pass = 0; pass < 2; ++pass) {
      for (int i = 0; i < kNames; ++i) {
        const std::string name = (pass == 0 ? "s" : "S") + std::to_string(i);
        const std::string entry = "h" + std::to_string(i) + ":" + std::to_string(pass + 1);
        list.AddAddressInfo(name.c_str(), entry.c_str(), flags);
      }
    }
    ASSERT_EQ(list.GetEntryCount(), kNames);
    const bool lastWins = flags == CServerListInfo::ADD_REPLACE;
    for (const int i : {0, 1, kNames / 2, kNames - 1}) {
      const CQovanAddrInfo* entry = list.GetEntry(i);
      EXPECT_EQ(Text(entry->m_strName), (lastWins ? "S" : "s") + std::to_string(i));
      EXPECT_EQ(entry->m_addr.m_nPort, lastWins ? 2 : 1);
    }
    EXPECT_EQ(list.AddAddressInfo("s7", "x:9", 0), -1);
    ASSERT_EQ(list.SetCurServerName("s7"), 0);
    EXPECT_EQ(list.DeleteAddressInfo("S7"), 0);
    EXPECT_EQ(Text(list.GetCurServerName()), "");
    EXPECT_EQ(list.FindAddrByName("s7"), nullptr);
    EXPECT_EQ(list.AddAddressInfo("s7", "x:9", 0), 0);
    EXPECT_EQ(list.GetEntry(kNames - 1), list.FindAddrByName("S7")) << "a new entry goes last";
  }
}

// Loaded lists may name two entries alike: a name finds the first, and the next once it goes.
TEST(CServerListInfo, ANameFindsItsFirstEntryAndTheNextOnceItIsDeleted) {
  CServerListInfo list;
  list.InitOtherServerListFromString("L", 1, "a:1:twin,b:2:other,c:3:TWIN");
  ASSERT_EQ(list.GetEntryCount(), 3);
  EXPECT_EQ(list.FindAddrByName("twin"), list.GetEntry(0));
  EXPECT_EQ(list.AddAddressInfo("Twin", "d:4", CServerListInfo::ADD_REPLACE), 0);
  EXPECT_EQ(Text(list.GetEntry(0)->m_addr.toString()), "d:4:0:0");
  ASSERT_EQ(list.DeleteAddressInfo("twin"), 0);
  EXPECT_EQ(list.FindAddrByName("twin"), list.GetEntry(1));
  EXPECT_EQ(Text(list.GetEntry(1)->m_addr.toString()), "c:3:0:0");
  ASSERT_EQ(list.DeleteAddressInfo("TWIN"), 0);
  EXPECT_EQ(list.FindAddrByName("twin"), nullptr);
  EXPECT_EQ(list.GetEntryCount(), 1);
}

TEST(CServerListInfo, DormantListTextsLoad) {
  CServerListInfo one;
  ASSERT_EQ(one.InitServerListFromString("Quotes", 0x10, "h:80:data:x-81-extra-$3-2#y-82:first:$5:4", 2), 0);
  EXPECT_EQ(Text(one.m_strListName), "10_2");
  EXPECT_EQ(Text(one.m_strTypeName), "Quotes");
  EXPECT_EQ(Text(one.m_strTypeData), "data");
  ASSERT_EQ(one.GetEntryCount(), 3);
  EXPECT_EQ(Text(one.GetEntry(0)->m_strName), "first");
  EXPECT_EQ(Text(one.GetEntry(0)->m_addr.toString()), "h:80:-5:4");
  EXPECT_EQ(Text(one.GetEntry(1)->m_strName), "extra");
  EXPECT_EQ(Text(one.GetEntry(1)->m_addr.toString()), "x:81:-3:2");
  EXPECT_EQ(Text(one.GetEntry(2)->m_strName), "10_2_0");
  EXPECT_EQ(one.InitServerListFromString("Q", 1, "lonely", 0), -1);

  CServerListInfo other;
  other.InitOtherServerListFromString("", 0x20, "a:1,b:2:named");
  EXPECT_EQ(Text(other.m_strListName), "20_0");
  ASSERT_EQ(other.GetEntryCount(), 2);
  EXPECT_EQ(Text(other.GetEntry(0)->m_strName), "20_0_0");
  EXPECT_EQ(Text(other.GetEntry(1)->m_strName), "named");
}

// --- ISPs ---

TEST(CQovanISPInfo, TextsAndFilters) {
  const struct {
    const char* text;
    int result;
    const char* name;
    bool acceptsA;
    bool acceptsAB;
    bool acceptsC;
  } cases[] = {
      {"1,Telecom,A-B", 0, "Telecom", true, true, false},
      {"2,Mixed,A,B", 0, "Mixed", true, false, false},  // B excluded even where A matched
      {"3,Moved,,A", 0, "Moved", true, true, false},     // empty field dropped: A includes
      {"4,Any", 0, "Any", true, true, true},
      {"5", -1, "", true, true, true},
  };
  for (const auto& c : cases) {
    CQovanISPInfo isp;
    EXPECT_EQ(isp.BuildFromString(c.text), c.result) << c.text;
    EXPECT_EQ(Text(isp.m_strName), c.name);
    EXPECT_EQ(isp.Filter("srvA"), c.acceptsA) << c.text;
    EXPECT_EQ(isp.Filter("srvAB"), c.acceptsAB) << c.text;
    EXPECT_EQ(isp.Filter("srvC"), c.acceptsC) << c.text;
  }
  CQovanISPInfo isp;
  isp.BuildFromString("7,Name,x-y,z");
  CQovanISPInfo copy(isp);
  EXPECT_EQ(copy.m_nID, 7);
  EXPECT_EQ(copy.m_arrInclude.size(), 2u);
  copy.Clone(nullptr);
  const CQovanISPInfo& same = copy;
  copy = same;
  EXPECT_EQ(copy.m_arrExclude.size(), 1u);
}

// --- vector ---

struct TypeVisitRecorder {
  int Visit(const char* name, unsigned int) {
    visited.push_back(name);
    return visited.back() == removeName ? CServerListVector::VISIT_REMOVE : 0;
  }
  std::string removeName;
  std::vector<std::string> visited;
};

struct LineRecorder {
  int Write(const char* section, const char* key, const char* value, unsigned int level, int) {
    lines.push_back(std::string(section) + "/" + key + "=" + value + "@" + std::to_string(level));
    return 0;
  }
  std::vector<std::string> lines;
};

CServerListInfo* NewList(const char* name, const char* typeText) {
  auto* list = new CServerListInfo;
  list->InitServerType(name, typeText);
  return list;
}

TEST(CServerListVector, ForeachRemovesExactlyTheListAnswered111) {
  CServerListVector vector;
  vector.AddServerList(NewList("one", "d,1,One"));
  vector.AddServerList(NewList("two", "d,2,Two"));
  vector.AddServerList(NewList("three", "d,4,Three"));
  const CServerListRef kept = vector.FindServerList("two");
  TypeVisitRecorder visitor;
  visitor.removeName = "two";
  EXPECT_EQ(vector.ForeachServerType(CServerListVector::TypeVisitor(&visitor, &TypeVisitRecorder::Visit)), 0);
  EXPECT_EQ(visitor.visited, (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(vector.GetCount(), 2);
  EXPECT_EQ(vector.FindServerList("two"), nullptr);
  EXPECT_EQ(Text(kept->m_strListName), "two");  // still valid for its holders
  EXPECT_EQ(vector.FindServerList("ONE"), nullptr);
}

TEST(CServerListVector, FindByTypeAndWriteBack) {
  CServerListVector vector;
  CServerListInfo* trade = NewList("trade", "d,5,Trade");
  trade->AddAddressInfo("s1", "h:1,3", 0);
  vector.AddServerList(trade);
  vector.AddServerList(NewList("quote", ",8,Quote"));
  std::vector<CServerListRef> found;
  vector.FindServerListByType(0x4, found);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(Text(found[0]->m_strListName), "trade");
  LineRecorder writer;
  vector.WriteServerListTo("server_list", 0x2004567, CServerListVector::LineWriter(&writer, &LineRecorder::Write));
  EXPECT_EQ(writer.lines, (std::vector<std::string>{"server_list/trade=d,5,Trade@33572199",
                                                    "trade/s1=h:1:0:0,3@33572199",
                                                    "server_list/quote=,8,Quote@33572199"}));
}

TEST(CServerListVector, DormantStringLoadersKeepOnlyNamedListsWithEntries) {
  CServerListVector vector;
  vector.AddServerListFromString("T", 1, "h:1,,lonely,k:2:d::::name");
  EXPECT_EQ(vector.GetCount(), 2);
  vector.AddOtherServerListFromString("other", 2, "");
  EXPECT_EQ(vector.GetCount(), 2);
  vector.AddOtherServerListFromString("other", 2, "a:1");
  EXPECT_EQ(vector.GetCount(), 3);
  vector.ClearServerList();
  EXPECT_EQ(vector.GetCount(), 0);
}

}  // namespace
