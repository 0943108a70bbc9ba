// The risk assessment's commands against the fake broker, its answers read into values, and the
// step of the flow each answer calls for.
#include "Trade/RiskAssessmentRequester.h"

#include "Trade/QVInstanceIDMan.h"
#include "Trade/TradeReqType.h"
#include "Trade/UserManager.h"

#include "BrokerSessionFixture.h"
#include "FakeEngineSink.h"
#include "QStringPrinting.h"
#include "RecordingTradeRequester.h"
#include "TradeAccountFixture.h"
#include "WaitFor.h"
#include "support/Gb18030Text.h"

#include "trade_client/CTradeResponse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

// Named, not anonymous: the suite shares a unit with other suites in batched builds.
namespace riskassessmenttest {

using testsupport::BrokerPacket;
using testsupport::FakeBrokerBook;
using testsupport::WaitUntil;
using Requester = RiskAssessmentRequester;
using Kind = Requester::Reply::Kind;
using StepKind = Requester::Step::Kind;

// The window id that most tests' id callbacks return. The second test checks that it lands on the
// sent request.
constexpr qint64 InstanceId = 4713;
using Fields = std::map<std::string, std::string>;

// The demo account at the fake broker, bound to a requester whose replies are recorded.
struct RiskBroker : BrokerSessionFixture
{
    RiskBroker()
    {
        // Logs in the demo book's first account and waits for the login before binding it to the
        // requester.
        EXPECT_TRUE(logIn(FakeBrokerBook::DemoBook().Accounts().front()));
        EXPECT_TRUE(WaitUntil([&] { return account->isUserLogin(); }, testsupport::kReplyLimit));
        requester.setUser(account);
    }
    // The command packets' own lines (not the account's), oldest first, once count arrived.
    std::vector<Fields> commands(std::size_t count) const
    {
        // Each poll rebuilds the list from every logged packet until at least count commands are
        // there. The zjzh, dlzh, unique_id and scdm lines are dropped, so expectations list only a
        // command's own fields.
        std::vector<Fields> sent;
        EXPECT_TRUE(WaitUntil([&] {
            sent.clear();
            for (const BrokerPacket& packet : server.Packets()) {
                if (packet.type != TradeReqType::Command)
                    continue;
                Fields own;
                for (const auto& [key, value] : packet.fields) {
                    if (key != "zjzh" && key != "dlzh" && key != "unique_id" && key != "scdm")
                        own.insert({key, value});
                }
                sent.push_back(own);
            }
            return sent.size() >= count;
        }, testsupport::kReplyLimit));
        return sent;
    }

    RecordingTradeRequester replies;
    // replies is declared before requester, which is built on it; accounts.users comes from the
    // base fixture, which is built earlier still.
    Requester requester{replies, [] { return InstanceId; }, &accounts.users};
};

// Encodes the lines as GB18030 into the l_data field of a reply of the given type, then reads that
// reply through the requester. This lets tests feed answers without the broker.
Requester::Reply readLines(const Requester& requester, const std::string& lines, unsigned short type = 0x900)
{
    const std::unique_ptr<CTradeResponse> reply =
        FakeEngineSink::reply(type, 1, {{"l_data", testsupport::Gb18030(lines)}});
    return requester.readReply(*reply->GetTradeReplyPacket());
}

TEST(RiskAssessmentRequester, EachCommandCarriesItsFieldsToTheBroker)
{
    RiskBroker broker;
    broker.requester.requestRiskStatus();
    broker.requester.requestRiskResult();
    broker.requester.requestPage();
    // Of the eight calls, only six reach the broker. The page command with no cmd and the fields
    // with no req_type send nothing. A page command with an empty key still goes out, without the
    // value.
    broker.requester.sendPageCommand(QStringLiteral("risk_assess"), QStringLiteral("answers"), QStringLiteral("A|B"));
    broker.requester.sendPageCommand(QStringLiteral("risk_get_result"), QString(), QStringLiteral("ignored"));
    broker.requester.sendPageCommand(QString(), QStringLiteral("k"), QStringLiteral("v"));
    // req_type sets the packet type, so only cmd shows among the packet's own fields.
    broker.requester.sendFields({{QStringLiteral("req_type"), 0x900}, {QStringLiteral("cmd"), QStringLiteral("risk_mark")}});
    broker.requester.sendFields({{QStringLiteral("cmd"), QStringLiteral("no type")}});

    std::vector<Fields> expected = {
        {{"cmd", "risk_get_status"}, {"dataid", "RISK_AUTO"}},
        {{"cmd", "risk_get_result"}, {"dataid", "RISK_AUTO"}},
        {{"cmd", "ajax_html"}, {"dataid", "ajax_html"}, {"param", "html/fxpc/risk_appraisal.html"}},
        {{"cmd", "risk_assess"}, {"answers", "A|B"}, {"dataid", "FromJS"}},
        {{"cmd", "risk_get_result"}, {"dataid", "FromJS"}},
        {{"cmd", "risk_mark"}},
    };
    // The link may carry them in another order than they were sent.
    std::vector<Fields> arrived = broker.commands(expected.size());
    std::sort(arrived.begin(), arrived.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(arrived, expected);
    // Every command that went out gets one reply, so all six must arrive before they are read.
    ASSERT_TRUE(WaitUntil([&] { return broker.replies.count() == expected.size(); }, testsupport::kReplyLimit));
    // The demo broker knows none of these commands: each refusal is read as one.
    QStringList refusals;
    // Each reply reads as Refused. Its message carries the broker's text naming the command, and
    // two of these texts are checked.
    for (const auto& reply : broker.replies.replies()) {
        const Requester::Reply read = broker.requester.readReply(*reply);
        EXPECT_EQ(read.kind, Kind::Refused);
        refusals << read.message;
    }
    EXPECT_TRUE(refusals.contains("不支持的命令 risk_get_status")) << refusals.join(",").toStdString();
    EXPECT_TRUE(refusals.contains("不支持的命令 ajax_html")) << refusals.join(",").toStdString();
}

TEST(RiskAssessmentRequester, NothingGoesOutUnlessTheBoundAccountIsActiveAndTheWindowHasAnId)
{
    TradeAccountFixture accounts;
    const auto account = accounts.logIn(TradeAccountFixture::realAccount());
    RecordingTradeRequester replies;
    qint64 instanceId = QVInstanceIDMan::NoInstanceID;
    int idsAsked = 0;
    // The id callback counts its calls, which shows when the requester asks for a window id.
    Requester requester(replies, [&] { ++idsAsked; return instanceId; }, &accounts.users);
    // Counts only the account's requests that were sent with this requester's reply sink.
    const auto sentByRequester = [&] {
        std::size_t sent = 0;
        for (const RecordingUserModel::SentRequest& request : account->sentRequests())
            sent += request.sentBy(replies) ? 1 : 0;
        return sent;
    };

    // While unbound, nothing is sent and no id is asked for.
    requester.requestRiskStatus();
    EXPECT_EQ(sentByRequester(), 0u) << "unbound";
    EXPECT_EQ(idsAsked, 0) << "the window is not built for nothing";
    requester.setUser(account);
    // Once bound with NoInstanceID as the id, the id is asked for once, but the request still does
    // not go out.
    requester.requestRiskStatus();
    EXPECT_EQ(sentByRequester(), 0u) << "no instance id";
    EXPECT_EQ(idsAsked, 1);
    instanceId = InstanceId;
    requester.requestRiskStatus();
    ASSERT_EQ(sentByRequester(), 1u);
    EXPECT_EQ(account->sentRequests().back().instanceId, InstanceId);
    EXPECT_TRUE(requester.isBoundAccountActive());

    // When the account is inactive, requests stop going out and even well-formed answers read as
    // Ignored.
    account->setBActiveUser(false);
    requester.requestRiskStatus();
    EXPECT_EQ(sentByRequester(), 1u) << "inactive";
    EXPECT_FALSE(requester.isBoundAccountActive());
    EXPECT_EQ(readLines(requester, "cmd=risk_get_status\ndataid=RISK_AUTO").kind, Kind::Ignored)
        << "the answers of another account's time are not read";
}

TEST(RiskAssessmentRequester, AnAnswersLinesAreReadIntoValuesAndThePageDecoded)
{
    TradeAccountFixture accounts;
    const auto account = accounts.logIn(TradeAccountFixture::realAccount());
    RecordingTradeRequester replies;
    Requester requester(replies, [] { return InstanceId; }, &accounts.users);
    requester.setUser(account);

    // A status answer is split into key=value values, with its Chinese text intact, and carries no
    // page.
    const Requester::Reply status = readLines(requester, "cmd=risk_get_status\ndataid=RISK_AUTO\nlevel_name=稳健型");
    ASSERT_EQ(status.kind, Kind::Values);
    EXPECT_EQ(status.values.value("cmd").toString(), "risk_get_status");
    EXPECT_EQ(status.values.value("level_name").toString(), "稳健型");
    EXPECT_FALSE(status.page.has_value());

    // An answer with no lines, or with a packet type other than 0x900, reads as Ignored.
    EXPECT_EQ(readLines(requester, "").kind, Kind::Ignored) << "no lines";
    EXPECT_EQ(readLines(requester, "cmd=risk_get_status", 0x401).kind, Kind::Ignored) << "another type";
    // An ajax_html answer with empty data is still Values but has no page. Under dataid FromJS it
    // never gets a page.
    const Requester::Reply undecodable = readLines(requester, "cmd=ajax_html\ndataid=ajax_html\ndata=");
    EXPECT_EQ(undecodable.kind, Kind::Values);
    EXPECT_FALSE(undecodable.page.has_value()) << "empty data is no page";
    const Requester::Reply fromPage = readLines(requester, "cmd=ajax_html\ndataid=FromJS\ndata=abc");
    EXPECT_FALSE(fromPage.page.has_value()) << "the page's own command carries no page";
}

// The flow: which step each answer calls for.
TEST(RiskAssessmentRequester, EachAnswerCallsForItsStep)
{
    const struct
    {
        const char* cmd;
        const char* dataid;
        StepKind kind;
        bool interact;
        quint64 alertWndSize;
        bool postsLevel;
        bool asksResult;
    } cases[] = {
        {"risk_get_result", "FromJS", StepKind::PageCommandFinished, false, 0, true, false},
        {"risk_assess", "FromJS", StepKind::PageCommandFinished, false, 0, true, false},
        {"risk_mark", "FromJS", StepKind::PageCommandFinished, false, 0, false, false},
        {"ajax_html", "FromJS", StepKind::PageCommandFinished, false, 0, false, false},
        {"ajax_html", "ajax_html", StepKind::PageArrived, false, 0, false, false},
        {"risk_get_status", "RISK_AUTO", StepKind::Risk, true, 0, false, true},
        {"risk_get_result", "RISK_AUTO", StepKind::Risk, false, 0, true, false},
        {"risk_mark", "RISK_AUTO", StepKind::Risk, true, 1, false, false},
        {"risk_mark", "", StepKind::Risk, true, 1, false, false},
        {"other", "RISK_AUTO", StepKind::Risk, false, 0, false, false},
        {"risk_get_status", "", StepKind::Nothing, false, 0, false, false},
        {"risk_get_result", "other", StepKind::Nothing, false, 0, false, false},
    };
    // stepOf decides from cmd and dataid alone. Under FromJS every command finishes a page
    // command, and only risk_get_result and risk_assess post the level; ajax_html under its own
    // dataid means the page arrived. Under RISK_AUTO, status interacts and asks for the result,
    // result posts the level, and an unknown cmd still yields Risk with no action. risk_mark
    // interacts with alert size 1 even under an empty dataid; other commands with an empty or
    // unknown dataid call for nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cmd) + "/" + c.dataid);
        const Requester::Step step = Requester::stepOf(
            {{QStringLiteral("cmd"), QString::fromUtf8(c.cmd)}, {QStringLiteral("dataid"), QString::fromUtf8(c.dataid)}});
        EXPECT_EQ(step.kind, c.kind);
        EXPECT_EQ(step.interact, c.interact);
        EXPECT_EQ(step.alertWndSize, c.alertWndSize);
        EXPECT_EQ(step.postsLevel, c.postsLevel);
        EXPECT_EQ(step.asksResult, c.asksResult);
    }
}

TEST(RiskAssessmentRequester, APageCommandsAnswerAndTheLevel)
{
    const struct
    {
        const char* retcode;
        const char* retmsg;
        bool succeeded;
        const char* failure;
    } cases[] = {
        {"1", "", true, "操作失败\n网页即将关闭"},
        {" 1 ", "", true, "操作失败\n网页即将关闭"},
        {"0", "未完成", false, "未完成\n网页即将关闭"},
        {"", "NULL", false, "操作失败\n网页即将关闭"},
    };
    // A retcode of 1, even padded with spaces, counts as success. The failure text is retmsg, or
    // 操作失败 when retmsg is empty or NULL; in every case 网页即将关闭 follows on a new line.
    for (const auto& c : cases) {
        const QVariantMap values{{QStringLiteral("retcode"), QString::fromUtf8(c.retcode)},
                                 {QStringLiteral("retmsg"), QString::fromUtf8(c.retmsg)}};
        EXPECT_EQ(Requester::pageCommandSucceeded(values), c.succeeded) << c.retcode;
        EXPECT_EQ(Requester::pageCommandFailure(values), QString::fromUtf8(c.failure)) << c.retmsg;
    }
    // levelOf returns level_name when it is non-empty, and nothing when it is empty or absent.
    EXPECT_EQ(Requester::levelOf({{QStringLiteral("level_name"), QStringLiteral("进取型")}}).value_or("-"), "进取型");
    EXPECT_FALSE(Requester::levelOf({{QStringLiteral("level_name"), QString()}}).has_value());
    EXPECT_FALSE(Requester::levelOf({}).has_value());
}

} // namespace riskassessmenttest
