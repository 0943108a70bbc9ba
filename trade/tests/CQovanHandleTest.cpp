#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "clientinterface/CH_ConnectParam.h"
#include "clientinterface/CQovanHandle.h"
#include "clientinterface/CQovanModule.h"
#include "clientinterface/CQovanNetHandle.h"
#include "clientinterface/CSessionInfo.h"
#include "clientinterface/qv_balance.h"
#include "support/QovanTestHandle.h"
#include "support/TempTree.h"
#include "util/xml/CTLProxyInfo.h"

namespace {

using testsupport::QovanTestHandle;

constexpr const char* kSystemServer = "config/trade/communal/server.ini";
constexpr const char* kUserServer = "userdata/trade/u1/@b1/communal/server.ini";
constexpr const char* kSystemCommu = "config/trade/communal/commu.ini";
constexpr const char* kStrings = "bin/trade/resource/string/string.ini";

// A configuration tree with server lists at the system and user levels, ISPs and texts.
class CQovanHandle : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tree_.MakeFile(kSystemServer,
                               "[server_list]\ntrade=,1,Trade\nquote=,65537,Quote\nsysonly=,2,SysOnly\n"
                               "[trade]\nalpha=127.0.0.1:7001:0:1,0\nbeta=127.0.0.1:7002:0:2,0\n"
                               "[quote]\nq1=127.0.0.1:8001:0:5,0\n"
                               "[cur_server_name]\ntrade=beta\nquote=missing\n"
                               "[server_balance]\n10.9.9.9:1=127.0.0.1:7101\n"));
    ASSERT_TRUE(tree_.MakeFile(kUserServer,
                               "[server_list]\ntrade=,1,Trade\nquote=,65537,Quote\n"
                               "[trade]\nALPHA=127.0.0.1:9001:0:1,0\n"));
    ASSERT_TRUE(tree_.MakeFile(kSystemCommu, "[isp]\n1=9,Z\n[system]\ncur_isp=9\n"));
    ASSERT_TRUE(tree_.MakeFile(kStrings, "[string]\n5=five\n[error_string]\n32=peer closed\n"));
  }
  void Start(QovanTestHandle& handle) { ASSERT_EQ(handle.InitHandle((tree_.root() + "/").c_str(), 0), 0); }

  std::vector<std::pair<std::string, unsigned int>> Entries(QovanTestHandle& handle, const char* list) {
    struct Collect {
      std::vector<std::pair<std::string, unsigned int>> entries;
      int Visit(const char* name, const CAddressInfo& address, unsigned int options) {
        entries.emplace_back(std::string(name) + "=" + address.m_szAddress + ":" + std::to_string(address.m_nPort),
                             options);
        return 0;
      }
    } collect;
    handle.ForeachServerList(list, AddressLookup(&collect, &Collect::Visit));
    return collect.entries;
  }

  testsupport::TempTree tree_;
  QovanTestHandle handle_{"b1", "u1"};
};

TEST_F(CQovanHandle, TheUserLevelDecidesListsAndNamesItDefines) {
  Start(handle_);
  EXPECT_EQ(handle_.FindServerList("sysonly"), nullptr) << "only the user level's server_list counts";
  ASSERT_NE(handle_.FindServerList("quote"), nullptr);
  const auto trade = Entries(handle_, "trade");
  ASSERT_EQ(trade.size(), 2u);
  EXPECT_EQ(trade[0].first, "ALPHA=127.0.0.1:9001");
  EXPECT_EQ(trade[0].second & 1, 0u);
  EXPECT_EQ(trade[1].first, "beta=127.0.0.1:7002");
  EXPECT_EQ(trade[1].second & 1, 1u);
  EXPECT_STREQ(handle_.GetCurServerName("trade").c_str(), "beta");
  EXPECT_STREQ(handle_.GetCurServerName("quote").c_str(), "") << "a name of no entry leaves no current server";
  unsigned short port = 1;
  const auto balance = GetClientBalance("10.9.9.9", port);
  ASSERT_TRUE(balance.has_value());
  EXPECT_EQ(port, 7101);
  SetClientBalance("10.9.9.9", 1, nullptr);
}

TEST_F(CQovanHandle, OnlyTheFirstLevelWithISPsCountsAndCurIspSelects) {
  ASSERT_TRUE(tree_.MakeFile("cfg3/commu.ini", "[isp]\n1=1,A\n2=2,B\n3=2,B2\n[system]\ncur_isp=2\n"));
  handle_.extraFiles = {{0x1000003, "cfg3/commu.ini"}};
  Start(handle_);
  struct Collect {
    std::string seen;
    int Visit(int id, const char* name) {
      seen += std::to_string(id) + name + ";";
      return 0;
    }
  } collect;
  handle_.ForeachISP(::CQovanHandle::ISPVisitor(&collect, &Collect::Visit));
  EXPECT_EQ(collect.seen, "1A;2B;2B2;");
  EXPECT_EQ(handle_.GetCurISP_ID(), 2);
  handle_.SetCurISP_ID(1);
  EXPECT_EQ(handle_.GetCurISP_ID(), 1);
  EXPECT_NE(tree_.Read("cfg3/commu.ini").find("cur_isp=1"), std::string::npos);
}

TEST_F(CQovanHandle, WithoutISPsNoneIsCurrent) {
  ASSERT_TRUE(tree_.MakeFile(kSystemCommu, "[system]\ncur_isp=9\n"));
  Start(handle_);
  EXPECT_EQ(handle_.GetCurISP_ID(), 0);
  int calls = 0;
  struct Count {
    int* calls;
    int Visit(int, const char*) { return ++*calls; }
  } count{&calls};
  handle_.ForeachISP(::CQovanHandle::ISPVisitor(&count, &Count::Visit));
  EXPECT_EQ(calls, 0);
}

TEST_F(CQovanHandle, ConnectModesSelectListsByType) {
  Start(handle_);
  CH_ConnectParam params[32];
  unsigned int commId = 0;
  EXPECT_EQ(handle_.PreConnect(0x10001, nullptr, nullptr, commId, params, 32), 1);
  EXPECT_STREQ(params[0].m_strAddress.c_str(), "127.0.0.1:8001:0:5|");
  EXPECT_EQ(handle_.FindSessionData(params[0].m_dwSessionID)->m_pServerList->m_strListName, pendrel::CString("quote"));

  CH_ConnectParam both[32];
  unsigned int bothComm = 0;
  EXPECT_EQ(handle_.PreConnect(0x1, nullptr, nullptr, bothComm, both, 32), 2);
  EXPECT_EQ(CClientHandle::GetCommID(both[0].m_dwSessionID), bothComm);
  EXPECT_EQ(CClientHandle::GetCommID(both[1].m_dwSessionID), bothComm);
  // The current server comes first; the second list takes the first one's group.
  EXPECT_STREQ(both[0].m_strAddress.c_str(), "127.0.0.1:7002:0:2|127.0.0.1:9001:0:1|127.0.0.1:7002:0:2|");
  EXPECT_EQ(both[0].m_dwGroup, 2u);
  EXPECT_EQ(both[1].m_dwGroup, 2u);
  EXPECT_EQ(handle_.FindSessionData(both[0].m_dwSessionID)->m_dwFlags & 1, 1u);
  EXPECT_EQ(handle_.FindSessionData(both[1].m_dwSessionID)->m_dwFlags & 1, 0u);

  unsigned int none = 0;
  EXPECT_EQ(handle_.PreConnect(0x8, nullptr, nullptr, none, params, 32), 0);
  EXPECT_EQ(none, 0u);
  EXPECT_EQ(handle_.PreConnect(0x1, nullptr, nullptr, none, params, 1), -2);

  unsigned int one = 0;
  EXPECT_EQ(handle_.PreConnect(0, "other=,3,Other", "127.0.0.1:1", one, params, 32), 1);
  EXPECT_EQ(params[0].m_dwSessionID, one + 1);
  EXPECT_EQ(handle_.CreateOneSessionData("other", "127.0.0.1:1", one, params, 32), -3);
  EXPECT_EQ(handle_.CreateOneSessionData("other=", "127.0.0.1:1", one, params, 32), -3);

  unsigned int ids[32] = {};
  EXPECT_EQ(handle_.PreClose(bothComm, ids, 32), 2);
  EXPECT_EQ(handle_.PreClose(0x7F00000, ids, 32), 1) << "without session data as the base does";
  EXPECT_EQ(ids[0], 0x7F00001u);
}

TEST_F(CQovanHandle, EditsChangeMemoryAndFileAtOnce) {
  Start(handle_);
  CAddressInfo address;
  ASSERT_EQ(address.BuildFromString("127.0.0.1:9500"), 0);
  EXPECT_EQ(handle_.UpdateAddressInfo("trade", "gamma", address, 0x1), 0);
  EXPECT_NE(tree_.Read(kUserServer).find("gamma=127.0.0.1:9500"), std::string::npos);
  EXPECT_EQ(Entries(handle_, "trade").size(), 3u);

  EXPECT_EQ(handle_.DeleteAddressInfo("trade", "gamma"), 0);
  EXPECT_EQ(tree_.Read(kUserServer).find("gamma"), std::string::npos);
  EXPECT_EQ(Entries(handle_, "trade").size(), 2u);
  EXPECT_EQ(handle_.DeleteAddressInfo("nolist", "gamma"), -1);

  EXPECT_EQ(handle_.SetCurServerName("trade", "ALPHA"), 0);
  EXPECT_NE(tree_.Read(kUserServer).find("trade=ALPHA"), std::string::npos);
  EXPECT_EQ(handle_.SetCurServerName("trade", "nobody"), -1);
  EXPECT_EQ(tree_.Read(kUserServer).find("trade=ALPHA"), std::string::npos) << "the key goes";
  EXPECT_STREQ(handle_.GetCurServerName("trade").c_str(), "");
  EXPECT_EQ(handle_.SetCurServerName("nolist", "ALPHA"), -1);

  EXPECT_EQ(handle_.UpdateServerType("extra", ",4,Extra"), 0);
  EXPECT_NE(tree_.Read(kUserServer).find("extra=,4,Extra"), std::string::npos);
  EXPECT_EQ(handle_.UpdateServerType("trade", ""), 0);
  EXPECT_EQ(handle_.FindServerList("trade"), nullptr);
  const std::string user = tree_.Read(kUserServer);
  EXPECT_EQ(user.find("[trade]"), std::string::npos);
  EXPECT_EQ(user.find("trade=,1"), std::string::npos);
}

TEST_F(CQovanHandle, EventsGiveReconnectAdviceAndRemovalDropsTheData) {
  Start(handle_);
  CH_ConnectParam params[32];
  unsigned int commId = 0;
  ASSERT_EQ(handle_.PreConnect(0x10001, nullptr, nullptr, commId, params, 32), 1);
  const unsigned int session = params[0].m_dwSessionID;
  struct Case {
    unsigned int event;
    unsigned int parameter;
    int advice;
  };
  for (const Case& c : {Case{0x4000000, 0x30, -1}, Case{0x4000000, 0x10, 1}, Case{0x4000000, 0, 0},
                        Case{0x2000000, 0, 1}, Case{0x7000000, 4, 2}, Case{0x7000000, 1, 0}, Case{0x5000000, 9, 0}}) {
    SCOPED_TRACE(c.event + c.parameter);
    EXPECT_EQ(handle_.HandleEvent(session, c.event, c.parameter, nullptr, nullptr), c.advice);
  }
  handle_.eventAnswer = 5;
  EXPECT_EQ(handle_.HandleEvent(session, 0x4000000, 0x30, nullptr, nullptr), 5) << "the application's answer wins";
  EXPECT_EQ(handle_.HandleEvent(session, 0x40000000, 0, nullptr, nullptr), 5);
  EXPECT_EQ(handle_.FindSessionData(session), nullptr);
}

TEST_F(CQovanHandle, SessionInfoNamesTheServerReached) {
  Start(handle_);
  CH_ConnectParam params[32];
  unsigned int commId = 0;
  ASSERT_EQ(handle_.PreConnect(0x1, nullptr, nullptr, commId, params, 32), 2);
  const unsigned int session = params[0].m_dwSessionID;
  CSessionInfo info;
  ASSERT_EQ(handle_.GetSessionInfo(session, info), 0);
  EXPECT_STREQ(info.m_strSessionName.c_str(), "beta") << "the list's current server before a connect";
  EXPECT_EQ(info.m_dwServerTypeID, 1u);
  EXPECT_STREQ(info.m_strServerTypeName.c_str(), "Trade");

  CAddressInfo reached;
  reached.BuildFromString("127.0.0.1:9001");
  handle_.HandleEvent(session, 0x1000000, 0, &reached, nullptr);
  ASSERT_EQ(handle_.GetSessionInfo(session, info), 0);
  EXPECT_STREQ(info.m_strSessionName.c_str(), "ALPHA");
  EXPECT_STREQ(info.m_strSessionAddress.c_str(), "127.0.0.1:9001");
  EXPECT_EQ(handle_.GetSessionInfo(0x7F00001, info), -1);
}

TEST_F(CQovanHandle, TextsComeFromTheStringFile) {
  Start(handle_);
  EXPECT_STREQ(handle_.LoadString(5u).c_str(), "five");
  EXPECT_STREQ(handle_.LoadErrorString(32u).c_str(), "peer closed");
  EXPECT_STREQ(handle_.LoadErrorString(33u).c_str(), "");
}

TEST_F(CQovanHandle, TheProxyPasswordIsStoredOnlyEncoded) {
  Start(handle_);
  handle_.SetProxyInfo("127.0.0.1:1080:socks5:trader:S3cretPw", 0x10 | 0x20 | 0x100);
  const std::string commu = tree_.Read(kSystemCommu);
  EXPECT_EQ(commu.find("S3cretPw"), std::string::npos) << commu;
  EXPECT_NE(commu.find("use_proxy=1"), std::string::npos);

  QovanTestHandle fresh("b1", "u1");
  Start(fresh);
  pendrel::CString stored;
  EXPECT_EQ(fresh.GetProxyInfo(stored), 0);
  EXPECT_EQ(std::string(stored.c_str()).find("S3cretPw"), std::string::npos);
  pendrel::CTLProxyInfo proxy;
  proxy.fromString(stored.c_str());
  EXPECT_STREQ(proxy.GetUserName().c_str(), "trader");
  EXPECT_STREQ(proxy.GetPassword().c_str(), "S3cretPw") << "the link gets the password back";
}

TEST(CQovanModule, MakesAQovanHandleAndFramedSessions) {
  CQovanModule module;
  std::unique_ptr<CClientHandle> handle(module.CreateClientHandle());
  EXPECT_NE(dynamic_cast<::CQovanHandle*>(handle.get()), nullptr);
  pendrel::CTLRefPtr<CClientSession> session(module._CreateNewSession());
  CNetBaseHandle* link = session->CreateNewNotify();
  EXPECT_NE(dynamic_cast<CQovanNetHandle*>(link), nullptr);
  delete link;
}

}  // namespace
