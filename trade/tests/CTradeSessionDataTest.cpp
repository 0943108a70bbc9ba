#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "HexBytes.h"
#include "TradeSessionTestKit.h"
#include "support/LangChildRunner.h"
#include "trade_client/CTradeSessionData.h"
#include "util/CTLSmartBuffer.h"
#include "util/TLLocalLCE.h"

using tradekit::FirstReplyRecord;
using tradekit::SessionKit;
using tradekit::Text;
using tradekit::U16At;
using tradekit::U32At;

namespace {

constexpr std::size_t kHead = 299;
const std::string kUpdateBlock("\x08\x10" "500101", 8);

std::string TestHead() {
  std::string head;
  for (int i = 0; i < CTradeSessionData::CONNECT_HEAD_SIZE; ++i) head += static_cast<char>(0xA0 + i);
  return head;
}

std::string Preamble(SessionKit& kit, unsigned int flags) {
  const std::string head = TestHead();
  kit->SetConnectHead(reinterpret_cast<const unsigned char*>(head.data()));
  pendrel::CTLSmartBuffer buffer;
  EXPECT_EQ(kit->OnConnect(flags, buffer), 0);
  return Text(buffer);
}

std::string LanguageEntry() { return std::string("#@language=") + pendrel::TL_GetLocalLCEString() + "&"; }

const std::string kPrefix("\0\0\0\0" "S1\0" "\0" "\0\0\0\0", 12);
const std::string kEnd(4, '\0');

std::string Login(SessionKit& kit) {
  pendrel::CTLSmartBuffer preamble;
  kit->OnConnect(0, preamble);
  pendrel::CTLSmartBuffer buffer;
  EXPECT_EQ(kit->BuildLoginRequest(buffer), 0);
  return Text(buffer);
}

std::string Body(const std::string& request) { return request.substr(kHead); }

bool HasLine(const std::string& body, const std::string& line) {
  return body.find("\n" + line + "\n") != std::string::npos || body.rfind(line + "\n", 0) == 0;
}

}  // namespace

TEST(CTradeSessionData, DomainsAndOptionsComeFromTheServerType) {
  struct Case {
    unsigned int typeId;
    unsigned int options;
  };
  for (const Case& c : std::vector<Case>{{65537, 0}, {2, 1}, {4, 2}, {6, 3}, {0x10006, 3}}) {
    SessionKit kit(c.typeId, "Q1_B2");
    EXPECT_EQ(kit->GetOptions(), c.options) << c.typeId;
    EXPECT_EQ(std::string(kit->GetServerTypeName().c_str()), "Q1_B2");
    EXPECT_EQ(std::string(kit->GetSessionDomain().c_str()), std::string(kit->GetModuleDomain().c_str()) + "_Q1_B2");
  }
}

TEST(CTradeSessionData, TradeVariablesFallBackFromTheSessionToTheModule) {
  SessionKit kit;
  kit.ModuleEnv("Version", "9.1");
  EXPECT_EQ(std::string(kit->GetTradeEnvVariable("Version").c_str()), "9.1");
  EXPECT_EQ(std::string(kit->GetSessionEnvVariable("Version").c_str()), "");
  kit.Env("Version", "9.2");
  EXPECT_EQ(std::string(kit->GetTradeEnvVariable("Version").c_str()), "9.2");
  EXPECT_EQ(std::string(kit->GetModuleEnvVariable("Version").c_str()), "9.1");
}

TEST(CTradeSessionData, ATestConnectionSendsHeadHashesAndLinkMode) {
  SessionKit kit;
  kit.Env("Account", "A123");
  const std::string preamble = Preamble(kit, 1);
  EXPECT_EQ(preamble, TestHead() + std::string("\x02\x00##", 4) + kUpdateBlock + std::string("\x0B\x00", 2) +
                          "LinkMode=1&");
  EXPECT_EQ(preamble.size(), 54u);
}

TEST(CTradeSessionData, ANormalConnectionSendsAccountLanguageAndLoginFirst) {
  struct Case {
    const char* account;
    const char* first;
  };
  for (const Case& c : std::vector<Case>{{"A123", ""}, {"A123", "station=7&"}, {"", ""}}) {
    SessionKit kit;
    kit.Env("Account", c.account);
    kit.Env("LoginFirst", c.first);
    const std::string preamble = Preamble(kit, 0);
    const std::string account = c.account;
    const std::string parameters = LanguageEntry() + c.first;
    std::size_t at = 0;
    EXPECT_EQ(preamble.substr(at, 29), TestHead());
    at += 29;
    ASSERT_EQ(U16At(preamble, at), account.size()) << c.account;
    at += 2;
    EXPECT_EQ(preamble.substr(at, account.size()), account);
    at += account.size();
    EXPECT_EQ(preamble.substr(at, 8), kUpdateBlock);
    at += 8;
    EXPECT_EQ(U16At(preamble, at), parameters.size()) << c.first;
    EXPECT_EQ(preamble.substr(at + 2), parameters);
  }
}

// Runs in a child under the LANG of the parent test, where the language entry is read anew.
TEST(CTradeSessionDataLangChild, PreambleNamesTheExpectedLanguage) {
  const char* expectation = testsupport::LangChildExpectation();
  if (expectation == nullptr) GTEST_SKIP() << "runs only as a child of CTradeSessionData";
  SessionKit kit;
  const std::string preamble = Preamble(kit, 0);
  EXPECT_NE(preamble.find(expectation), std::string::npos) << preamble.substr(41);
}

TEST(CTradeSessionData, WithoutALanguageThePreambleNamesGbkChinese) {
  for (const char* lang : {static_cast<const char*>(nullptr), "C"})
    EXPECT_EQ(testsupport::RunTestUnderLang(lang, "CTradeSessionDataLangChild.PreambleNamesTheExpectedLanguage",
                                            "#@language=zh_CN.GBK&"),
              0)
        << (lang != nullptr ? lang : "(unset)");
}

TEST(CTradeSessionData, TheFirstReplyGivesResultReturnTextAndCodePage) {
  struct Case {
    const char* name;
    std::string reply;
    int result;
    std::string text;
    int codePage;  // after the reply; the session starts with 936
  };
  const std::string big5 = FirstReplyRecord(16, std::string("#@language=zh_TW.BIG5\0", 22));
  const std::vector<Case> cases = {
      {"short", std::string("\0\0\0\0", 4), -2, "", 936},
      {"kinds 7 and 16", kPrefix + big5 + FirstReplyRecord(7, std::string("welcome\0", 8)) + kEnd, 0, "\x07welcome",
       950},
      {"other kinds ignored", kPrefix + FirstReplyRecord(9, "xyz") + FirstReplyRecord(7, "hi") + kEnd, 0, "\x07hi",
       936},
      {"refusal", std::string("\xFFrefused\0", 9), -1, "refused", 936},
      {"refusal with records", std::string("\xFDgone\0t1\0t2\0\0\0\0\0", 16) + FirstReplyRecord(7, "note") + kEnd, -3,
       "gone", 936},
      {"overrunning record", kPrefix + FirstReplyRecord(7, "ok") + std::string("\xC8\x00\x07more", 7) + kEnd, 0,
       "\x07ok", 936},
      {"record length 0 ends", kPrefix + std::string("\0\0\x07", 3) + FirstReplyRecord(7, "late") + kEnd, 0, "", 936},
      {"negative length ends", kPrefix + std::string("\xFF\xFF\x07", 3) + FirstReplyRecord(7, "late") + kEnd, 0, "",
       936},
  };
  for (const Case& c : cases) {
    SessionKit kit;
    pendrel::CString text("before");
    EXPECT_EQ(kit->OnServerReply(c.reply.data(), static_cast<int>(c.reply.size()), text), c.result) << c.name;
    if (c.result != -2) {
      EXPECT_EQ(std::string(text.c_str()), c.text) << c.name;
    }
    EXPECT_EQ(kit->GetSessionLangEncode().m_nCodePage, c.codePage) << c.name;
  }
}

TEST(CTradeSessionData, TheLoginRequestTravelsInClearWithItsHeaderDigested) {
  SessionKit kit;
  kit.Env("Account", "A123");
  kit.Env("AccountType", "Z");
  kit.Env("LoginTradePwd", "secret");
  kit.ModuleEnv("Version", "6.1.2");
  const std::string request = Login(kit);
  ASSERT_GT(request.size(), kHead);
  EXPECT_EQ(request.substr(0, 8), std::string("\xFD\xFF\0\0\0\0\x10\0", 8));
  EXPECT_EQ(U32At(request, 140), 1u);
  EXPECT_EQ(request.substr(144, 16), std::string("A123") + std::string(12, '\0'));
  EXPECT_EQ(request.substr(160, 16), std::string(16, '\0')) << "no trade password in the login";
  EXPECT_EQ(request.substr(219, 2), "DP");
  EXPECT_EQ(request.substr(256, 5), "6.1.2");
  EXPECT_EQ(U32At(request, 279), 0x80704001u);
  std::string cleared = request.substr(0, kHead);
  std::memset(cleared.data() + 8, 0, 128);
  EXPECT_EQ(request.substr(8, 16), tradekit::Md5(cleared));
  EXPECT_EQ(request.substr(24, 112), std::string(112, '\0'));
  EXPECT_EQ(kit->GetLoginState(), CTradeSessionData::STATE_LOGIN_SENT);

  const std::string body = Body(request);
  EXPECT_EQ(body.rfind("ND=1.0\n", 0), 0u) << body;
  const std::regex common("\nclient=exe\nclientver=6\\.1\\.2\nhardwarecode=BIOS:[0-9A-F]{32},HDD:[0-9A-F]{32},MAC:"
                          "[^\n]*\n");
  EXPECT_TRUE(std::regex_search(body, common)) << body;
  EXPECT_EQ(body.find("secret"), std::string::npos);
}

TEST(CTradeSessionData, LoginVariablesShapeTheLoginRequest) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> env;
    unsigned int flags;
    std::string at176;
    std::vector<std::string> lines;
    std::vector<std::string> absent;
  };
  const std::string digest = tradekit::Md5("987654");
  const std::string md5 = "md5dynpwd=" + toHex(reinterpret_cast<const unsigned char*>(digest.data()), digest.size());
  const std::vector<Case> cases = {
      {"limit", {{"LoginLimit", "1"}}, 0x80F04001, std::string(16, '\0'), {}, {"dynpwd="}},
      {"md5 dynamic",
       {{"LoginDynPwd", "987654"}, {"LoginDynOps", "3"}, {"LoginDynToken", "tok"}},
       0x8070D001,
       std::string("$md5dynpwd$\0\0\0\0\0", 16),
       {md5, "dyntoken=tok"},
       {"dynpwd=", "987654"}},
      {"plain dynamic",
       {{"LoginDynPwd", "987654"}, {"LoginDynOps", "0"}},
       0x80705001,
       std::string("987654") + std::string(10, '\0'),
       {"dynpwd=987654"},
       {"md5dynpwd"}},
      {"other params",
       {{"OtherParams", "price=10\nfoo=bar\nx=\n=y"}},
       0x80704001,
       std::string(16, '\0'),
       {"foo=bar"},
       {"x=", "price=", "=y"}},
  };
  for (const Case& c : cases) {
    SessionKit kit;
    kit.Env("Account", "A123");
    for (const auto& [name, value] : c.env) kit.Env(name, value);
    const std::string request = Login(kit);
    EXPECT_EQ(U32At(request, 279), c.flags) << c.name;
    EXPECT_EQ(request.substr(176, 16), c.at176) << c.name;
    const std::string body = Body(request);
    for (const std::string& line : c.lines) EXPECT_TRUE(HasLine(body, line)) << c.name << ": " << line;
    for (const std::string& text : c.absent) EXPECT_EQ(body.find("\n" + text), std::string::npos) << c.name;
  }
}

TEST(CTradeSessionData, OtherParamsReachTheHeaderThroughTheTransforms) {
  SessionKit kit;
  kit.Env("OtherParams", "price=10\nfoo=bar");
  const std::string request = Login(kit);
  float price = 0;
  std::memcpy(&price, request.data() + 275, 4);
  EXPECT_EQ(price, 10.0f);
}

TEST(CTradeSessionData, ExtendFlagAndLoginSecondAreWritten) {
  SessionKit kit;
  kit.Env("LoginExtend", "5");
  kit.Env("LoginSecond", "tail=1");
  const std::string request = Login(kit);
  EXPECT_EQ(request[248], '5');
  EXPECT_EQ(request.substr(request.size() - 7), "\ntail=1");
}

TEST(CTradeSessionData, ALongAccountIsCutToSixteenBytesEverywhere) {
  SessionKit kit;
  kit.Env("Account", "ABCDEFGHIJKLMNOPQRST");
  const std::string request = Login(kit);
  EXPECT_EQ(request.substr(144, 16), "ABCDEFGHIJKLMNOP");
}

TEST(CTradeSessionData, OperatorStepsArePackedLoginRequests) {
  SessionKit kit;
  kit.LogIn("A123", "");
  kit->SetLoginState(CTradeSessionData::STATE_LOGIN_SENT);
  kit.Env("LoginTradePwd", "pw42");
  kit.Env("DeptId", "1234567");

  pendrel::CTLSmartBuffer step1;
  ASSERT_EQ(kit->BuildOperatorRequest(1, step1), 0);
  const std::string first = tradekit::OpenPacket(Text(step1), kit.Key());
  EXPECT_EQ(U16At(first, 6), 0x1000u);
  EXPECT_EQ(first.substr(160, 16), std::string("pw42") + std::string(12, '\0'));
  EXPECT_EQ(first.substr(219, 5), "DP123");
  EXPECT_EQ(first.substr(235, 4), "4567");
  EXPECT_EQ(Text(step1).find("pw42"), std::string::npos) << "enciphered";

  pendrel::CTLSmartBuffer step2;
  ASSERT_EQ(kit->BuildOperatorRequest(2, step2), 0);
  const std::string second = tradekit::OpenPacket(Text(step2), kit.Key());
  EXPECT_EQ(U16At(second, 6), 0x605u);
  EXPECT_EQ(U32At(second, 140), U32At(first, 140) + 1);
  EXPECT_EQ(second.substr(160, 16), std::string("pw42") + std::string(12, '\0')) << "the session's password";

  pendrel::CTLSmartBuffer other;
  EXPECT_EQ(kit->BuildOperatorRequest(3, other), -1);
  EXPECT_EQ(Text(other), "");
}
