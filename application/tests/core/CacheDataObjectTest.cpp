#include "Trade/CacheDataObject.h"

#include "Platform/NotificationCenter.h"
#include "Trade/CTradeDataTableNew.h"
#include "Trade/TradeReqType.h"

#include "CacheDataObjectFixture.h"
#include "QStringPrinting.h"
#include "support/Gb18030Text.h"
#include "support/Hd10Builder.h"

#include "trade_client/CTradeResponse.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using testsupport::Hd10Cell;
using testsupport::Hd10Column;
using testsupport::Hd10Row;

namespace {

using namespace cachetest;

// Code 2102, available quantity 2121 as text, price 2124.
struct Held
{
    std::string code;
    std::string available;
    double price = 10;
};

std::string holdingsTable(const std::vector<Held>& holdings)
{
    std::vector<Hd10Row> rows;
    for (const Held& held : holdings)
        rows.push_back({held.code, held.available, held.price});
    return testsupport::buildHd10(
        {{TextColumn | 2102, 0, 8}, {TextColumn | 2121, 0, 12}, {DecimalColumn | 2124, 0, Money}}, rows);
}

// Code 2102, side 2109, quantity 2128, price 2129: one purchase a row.
std::string dealsTable(int rows)
{
    const std::vector<Hd10Column> columns{{TextColumn | 2102, 0, 8}, {TextColumn | 2109, 0, 12},
                                          {IntegerColumn | 2128, 0, 0xC0}, {DecimalColumn | 2129, 0, Money}};
    return testsupport::buildHd10(columns, std::vector<Hd10Row>(std::size_t(rows), {std::string("600000"),
                                                                                  testsupport::Gb18030("买入"),
                                                                                  100, 10.2}));
}

// Code 2102 and maximum amount 3016, one new share a row.
std::string newSharesTable(const std::vector<std::string>& codes)
{
    std::vector<Hd10Row> rows;
    for (const std::string& code : codes)
        rows.push_back({code, 10000.0});
    return testsupport::buildHd10({{TextColumn | 2102, 0, 8}, {DecimalColumn | 3016, 0, Money}}, rows);
}

} // namespace

TEST(CacheDataObject, KeysJoinTheTypeAndAUsableCommand)
{
    struct Case
    {
        qint64 type;
        QString command;
        QString key;
    };
    const Case cases[] = {
        {5, u"NULL"_s, u"5"_s},
        {1537, QString(), u"1537"_s},
        {2304, u"cx_xginfo"_s, u"2304|cx_xginfo"_s},
        {0, u""_s, u""_s},
        {0, u"TodayChengJiao"_s, u"TodayChengJiao"_s},
        {-1, u"NUL"_s, u""_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CacheDataObject::cacheKey(c.type, c.command), c.key) << c.type << " " << c.command.toStdString();
}

TEST(CacheDataObject, AFailedReplyIsAnnouncedAtOnceAndChangesNothing)
{
    Cache c;
    c.deliver(replyOf(TradeReqType::Holdings, holdingsTable({{"600000", "500"}}), {}, {}));
    ASSERT_TRUE(c.announced(1));
    c.ready.clear();
    const ZichanDataModel before = c.figures();

    struct Case
    {
        unsigned short type;
        FakeEngineSink::Values values;
        QString error;
    };
    const Case cases[] = {
        {TradeReqType::Holdings, {{"errormsg", testsupport::Gb18030("资金账号错误")}}, u"资金账号错误"_s},
        {TradeReqType::Funds, {{"errormsg", "NULL"}}, u""_s},
        {TradeReqType::Command, {}, u""_s},
    };
    for (const Case& c0 : cases) {
        FakeEngineSink::Values values = c0.values;
        values.emplace_back("errorcode", "-7");
        const std::string table = c0.type == TradeReqType::Funds ? fundsTable(Funds()) : holdingsTable({});
        c.deliver(replyOf(c0.type, table, values, {{"dataid", "cx_xginfo"}}));
        ASSERT_FALSE(c.ready.threads().empty()) << "announced before the delivery returned";
        EXPECT_NE(c.lastThread(), QThread::currentThread()) << "on the reply's thread";
        EXPECT_EQ(c.lastNotice(), (QVariantMap{{u"reqType"_s, QString::number(c0.type)}, {u"error"_s, c0.error}}));
        c.ready.clear();
    }
    c.drainGuiQueue();
    EXPECT_EQ(c.ready.count(DataReady), 0);
    EXPECT_EQ(c.copyOf(TradeReqType::Holdings, QString())->GetRowCount(), 1);
    EXPECT_EQ(c.copyOf(TradeReqType::Funds, QString())->GetColumnCount(), 0);
    EXPECT_EQ(c.figures().strZzc(), before.strZzc());
}

TEST(CacheDataObject, FundsFiguresAreWrittenOnTheGuiThreadAndAnnouncedRightAfter)
{
    Cache c;
    QObject observer;
    QString cashWhenAnnounced;
    c.accounts.center.addObserver(&observer, DataReady, [&](const Notification&) { cashWhenAnnounced = c.figures().strSjje(); });
    const QString availableBefore = c.figures().strKyje();
    Funds funds;
    funds.zzc = 0;
    funds.sjye = 0;
    funds.kyye = 100.5;
    funds.djje = 20;
    funds.hbdm = "1";
    c.deliver(replyOf(TradeReqType::Funds, fundsTable(funds), {{"extend_data", "EX001&add_jjsz=1&jjsz=300&gpsz=5000&"}},
                      {{"zjzh", "200088"}}));
    EXPECT_EQ(c.ready.count(DataReady), 0) << "not before its figures";
    EXPECT_EQ(c.figures().strKyje(), availableBefore) << "the reply's thread writes no figure";

    ASSERT_TRUE(c.announced(1));
    EXPECT_EQ(c.lastThread(), QThread::currentThread());
    EXPECT_EQ(c.lastNotice(), notice(u"5"_s));
    EXPECT_EQ(cashWhenAnnounced, u"120.50"_s);
    ZichanDataModel figures = c.figures();
    EXPECT_EQ(figures.strZjzh(), u"200088"_s) << "the fund account asked for";
    EXPECT_EQ(figures.strHblx(), u"1"_s);
    EXPECT_EQ(figures.strZzc(), u"0.00"_s);
    EXPECT_TRUE(figures.needCalcZzc());
    EXPECT_EQ(figures.strZsz(), u"5000.00"_s) << "the extension's market value, not the reply's";
    EXPECT_FALSE(figures.needCalcZsz());
    EXPECT_EQ(figures.strJjsz(), u"300"_s);
    EXPECT_TRUE(figures.needAddJjsz());
    EXPECT_EQ(figures.strZjye(), u"500.00"_s);
    EXPECT_EQ(figures.strDjje(), u"20.00"_s);
    EXPECT_EQ(figures.strKqje(), u"480.00"_s);
    EXPECT_EQ(figures.strKyje(), u"100.50"_s);
    EXPECT_EQ(figures.strSjje(), u"120.50"_s);
    EXPECT_EQ(c.copyOf(TradeReqType::Funds, QString())->GetValueByCaption(0, "kyye"), u"100.50"_s);

    // Without its request, and with a real total and the reply's own market value of zero.
    funds.zzc = 1500;
    funds.zsz = 0;
    c.deliver(replyOf(TradeReqType::Funds, fundsTable(funds), {}, {}));
    ASSERT_TRUE(c.announced(2));
    figures = c.figures();
    EXPECT_EQ(figures.strZjzh(), u"200088"_s) << "kept";
    EXPECT_EQ(figures.strZzc(), u"1500.00"_s);
    EXPECT_TRUE(figures.needCalcZzc()) << "the flag stays set";
    EXPECT_EQ(figures.strZsz(), u"0.00"_s) << "without the extension's, the reply's own";
    EXPECT_TRUE(figures.needCalcZsz());
}

TEST(CacheDataObject, CashIsTheCashAmountOrElseAvailablePlusFrozen)
{
    struct Case
    {
        double sjye;
        double kyye;
        double djje;
        QString cash;
    };
    const Case cases[] = {
        {0, 100.5, 20, u"120.50"_s},
        {250, 100.5, 20, u"250.00"_s},
        {0, 0.1, 0.2, u"0.30"_s},
        {0.000001, 7, 1.25, u"8.25"_s},
    };
    Cache c;
    int announced = 0;
    for (const Case& cashCase : cases) {
        Funds funds;
        funds.sjye = cashCase.sjye;
        funds.kyye = cashCase.kyye;
        funds.djje = cashCase.djje;
        c.deliver(replyOf(TradeReqType::Funds, fundsTable(funds), {}, {}));
        ASSERT_TRUE(c.announced(++announced));
        EXPECT_EQ(c.figures().strSjje(), cashCase.cash) << cashCase.sjye << " " << cashCase.kyye;
    }
}

TEST(CacheDataObject, AMissingFigureLeavesTheEarlierText)
{
    Cache c;
    Funds funds;
    funds.sjye = 0;
    c.deliver(replyOf(TradeReqType::Funds, fundsTable(funds), {{"extend_data", "&gpsz=5000"}}, {}));
    ASSERT_TRUE(c.announced(1));
    const ZichanDataModel before = c.figures();

    funds.kyye = 4294967295.0;
    funds.zzc = 4294967295.0;
    c.deliver(replyOf(TradeReqType::Funds, fundsTable(funds), {{"extend_data", "&gpsz=inf&add_jjsz=1&jjsz=nan"}}, {}));
    ASSERT_TRUE(c.announced(2));
    const ZichanDataModel figures = c.figures();
    EXPECT_EQ(figures.strKyje(), before.strKyje());
    EXPECT_EQ(figures.strSjje(), before.strSjje()) << "no cash without the available amount";
    EXPECT_EQ(figures.strZzc(), before.strZzc());
    EXPECT_EQ(figures.strZsz(), u"5000.00"_s);
    EXPECT_TRUE(figures.needCalcZsz());
    EXPECT_TRUE(figures.needCalcZzc());
    EXPECT_TRUE(figures.needAddJjsz());
    EXPECT_EQ(figures.strJjsz(), QString());

    funds.kyye = 300;
    funds.sjye = 4294967295.0;
    c.deliver(replyOf(TradeReqType::Funds, fundsTable(funds), {}, {}));
    ASSERT_TRUE(c.announced(3));
    EXPECT_EQ(c.figures().strKyje(), u"300.00"_s);
    EXPECT_EQ(c.figures().strSjje(), before.strSjje()) << "a missing cash amount is not available plus frozen";
}

TEST(CacheDataObject, HoldingsAreKeptWithThreeDecimalsAndAnnouncedOnTheGuiThread)
{
    Cache c;
    c.deliver(replyOf(TradeReqType::Holdings, holdingsTable({{"600000", "500", 10.5}, {"000001", "300", 11}}), {}, {}));
    EXPECT_EQ(c.ready.count(DataReady), 0);
    ASSERT_TRUE(c.announced(1));
    EXPECT_EQ(c.lastThread(), QThread::currentThread());
    EXPECT_EQ(c.lastNotice(), notice(u"1537"_s));
    const std::unique_ptr<CTradeDataTableNew> holdings = c.copyOf(TradeReqType::Holdings, QString());
    ASSERT_EQ(holdings->GetRowCount(), 2);
    EXPECT_EQ(holdings->GetValueByWtId(0, 2124), u"10.500"_s);
}

TEST(CacheDataObject, DealsForTodaysProfitAreKeptApartWithoutAnnouncement)
{
    Cache c;
    c.deliver(replyOf(TradeReqType::TodayDeals, dealsTable(2), {}, {{"dataid", "calcyingkui"}}));
    EXPECT_EQ(c.copyOf(0, u"TodayChengJiao"_s)->GetRowCount(), 2);
    EXPECT_EQ(c.copyOf(TradeReqType::TodayDeals, QString())->GetRowCount(), 0);

    c.deliver(replyOf(TradeReqType::TodayDeals, dealsTable(1), {}, {}));
    ASSERT_TRUE(c.announced(1));
    c.drainGuiQueue();
    EXPECT_EQ(c.ready.count(DataReady), 1) << "only the deals the views asked for";
    EXPECT_EQ(c.lastNotice(), notice(u"1538"_s));
    EXPECT_EQ(c.lastThread(), QThread::currentThread());
    EXPECT_EQ(c.copyOf(TradeReqType::TodayDeals, QString())->GetValueByWtId(0, 2129), u"10.200"_s);
}

TEST(CacheDataObject, NewShareCodesAreListedOnceAndAnnouncedAtOnce)
{
    Cache c;
    const FakeEngineSink::Values request{{"cmd", "cx_xginfo"}, {"dataid", "cx_xginfo"}};
    c.deliver(replyOf(TradeReqType::Command, newSharesTable({"780001", "780001", "80001", "", "NULL"}), {}, request));
    ASSERT_EQ(c.ready.count(DataReady), 1);
    EXPECT_NE(c.lastThread(), QThread::currentThread());
    EXPECT_EQ(c.lastNotice(), (QVariantMap{{u"reqType"_s, u"2304"_s}, {u"cmd"_s, u"cx_xginfo"_s}}));
    EXPECT_EQ(c.cache->xinguStockCodesStr(), u"-780001"_s) << "a code within a listed one is not added";
    EXPECT_EQ(c.copyOf(TradeReqType::Command, u"cx_xginfo"_s)->GetValueByWtId(0, 3016), u"10000"_s);

    c.deliver(replyOf(TradeReqType::Command, newSharesTable({"780002", "780001"}), {}, request));
    EXPECT_EQ(c.cache->xinguStockCodesStr(), u"-780001-780002"_s);
}

TEST(CacheDataObject, NewSharesOfAnotherDataIdAreIgnored)
{
    Cache c;
    c.deliver(replyOf(TradeReqType::Command, newSharesTable({"780001"}), {}, {{"dataid", "cx_other"}}));
    c.deliver(replyOf(TradeReqType::Command, newSharesTable({"780001"}), {}, {}));
    c.drainGuiQueue();
    EXPECT_EQ(c.ready.count(DataReady), 0);
    EXPECT_EQ(c.cache->xinguStockCodesStr(), u""_s);
    EXPECT_EQ(c.copyOf(TradeReqType::Command, u"cx_xginfo"_s)->GetColumnCount(), 0);
}

TEST(CacheDataObject, CopyingANeverStoredTableEmptiesTheCallersRowsAndKeepsItsColumns)
{
    Cache c;
    CTradeDataTableNew table;
    const std::string hd10 = holdingsTable({{"600000", "500"}});
    table.ParseBuffer(hd10.data(), int(hd10.size()), nullptr);
    EXPECT_EQ(c.cache->copyTableData(&table, TradeReqType::Holdings, QString()), &table);
    EXPECT_EQ(table.GetRowCount(), 0);
    EXPECT_EQ(table.GetColumnCount(), 3);
    EXPECT_EQ(c.cache->copyTableData(nullptr, TradeReqType::Holdings, QString()), nullptr);
}

TEST(CacheDataObject, TheAvailableQuantityOfAHeldCode)
{
    Cache c;
    EXPECT_EQ(c.cache->getChiCangKyslWithCode(u"600000"_s), u"0"_s) << "no holdings yet";
    c.deliver(replyOf(TradeReqType::Holdings,
                      holdingsTable({{"600000", "500"}, {"600036", ""}, {"600519", ""}, {"600519", "200"}, {"000001", "NULL"}}),
                      {}, {}));
    const std::pair<QString, QString> cases[] = {
        {u"600000"_s, u"500"_s}, {u"600036"_s, u""_s}, {u"600519"_s, u"200"_s},
        {u"000001"_s, u"NULL"_s}, {u"601398"_s, u"0"_s},
    };
    for (const auto& [code, available] : cases)
        EXPECT_EQ(c.cache->getChiCangKyslWithCode(code), available) << code.toStdString();
}

TEST(CacheDataObject, RequestsGoThroughTheAccountUntilItIsLetGo)
{
    Cache c;
    c.cache->requestZijin();
    c.cache->requestChicang();
    c.cache->requestNewStockCodeQuery();
    const std::vector<RecordingUserModel::SentRequest> sent = c.sentRequests();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].value(u"req_type"_s), u"5"_s);
    EXPECT_EQ(sent[1].value(u"req_type"_s), u"1537"_s);
    EXPECT_EQ(sent[2].value(u"req_type"_s), u"2304"_s);
    EXPECT_EQ(sent[2].value(u"cmd"_s), u"cx_xginfo"_s);
    EXPECT_EQ(sent[2].value(u"dataid"_s), u"cx_xginfo"_s);
    for (const RecordingUserModel::SentRequest& request : sent) {
        EXPECT_EQ(request.instanceId, c.cache->getInstanceID());
        EXPECT_TRUE(request.sentBy(*c.cache));
        EXPECT_EQ(request.value(u"zjzh"_s), QString::fromStdString(TradeAccountFixture::realAccount().fundAccount));
    }

    c.deliver(replyOf(TradeReqType::Holdings, holdingsTable({{"600000", "500"}}), {}, {}));
    c.cache->clearAllSaveSourceData();
    EXPECT_FALSE(c.cache->aUserModel());
    EXPECT_EQ(c.cache->getChiCangKyslWithCode(u"600000"_s), u"0"_s);
    c.cache->updateAssociateDataAfterTrade();
    c.cache->requestNewStockCodeQuery();
    const std::vector<RecordingUserModel::SentRequest> after = c.sentRequests();
    EXPECT_EQ(std::count_if(after.begin(), after.end(),
                            [&](const RecordingUserModel::SentRequest& request) { return request.sentBy(*c.cache); }),
              3)
        << "only the calendar asks the server's time";
}

TEST(CacheDataObject, AfterATradeFundsHoldingsAndDealsAreAskedInOrder)
{
    Cache c;
    c.cache->updateAssociateDataAfterTrade();
    ASSERT_TRUE(c.dealsAsked(1718155800));
    const std::vector<RecordingUserModel::SentRequest> sent = c.sentRequests();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].value(u"req_type"_s), u"5"_s);
    EXPECT_EQ(sent[1].value(u"req_type"_s), u"1537"_s);
    EXPECT_EQ(sent[2].value(u"req_type"_s), u"1025"_s) << "the server's time first";
    EXPECT_EQ(sent[3].value(u"req_type"_s), u"1538"_s);
    EXPECT_EQ(sent[3].value(u"dataid"_s), u"calcyingkui"_s);
}

TEST(CacheDataObject, TodaysDealsAreDatedByTheServersBeijingTime)
{
    struct Case
    {
        QDate day;
        QTime time;
        QString qsrq;  // null: no dates
        QString jzrq;
    };
    const QDate wednesday(2024, 6, 12);
    const Case cases[] = {
        {wednesday, QTime(8, 30), u"20240611"_s, u"20240612"_s},
        {wednesday, QTime(0, 1), u"20240611"_s, u"20240612"_s},
        {QDate(2024, 6, 10), QTime(8, 30), u"20240607"_s, u"20240610"_s},
        {wednesday, QTime(8, 31), QString(), QString()},
        {wednesday, QTime(19, 59), QString(), QString()},
        {wednesday, QTime(0, 0), u"20240612"_s, u"20240612"_s},
        {wednesday, QTime(20, 0), u"20240612"_s, u"20240612"_s},
    };
    Cache c;
    const QTimeZone beijing("Asia/Shanghai");
    for (const Case& dated : cases) {
        c.cache->requestTodayChengjiao();
        ASSERT_TRUE(c.dealsAsked(QDateTime(dated.day, dated.time, beijing).toSecsSinceEpoch()));
        const RecordingUserModel::SentRequest sent = c.sentRequests().back();
        SCOPED_TRACE(dated.time.toString().toStdString());
        EXPECT_EQ(sent.value(u"req_type"_s), u"1538"_s);
        EXPECT_EQ(sent.value(u"dataid"_s), u"calcyingkui"_s);
        EXPECT_EQ(sent.value(u"qsrq"_s), dated.qsrq);
        EXPECT_EQ(sent.value(u"jzrq"_s), dated.jzrq);
    }
    c.cache->requestTodayChengjiao();
    ASSERT_TRUE(c.dealsAsked(std::nullopt));
    EXPECT_TRUE(c.sentRequests().back().value(u"qsrq"_s).isNull()) << "no server time, no dates";
    EXPECT_EQ(c.sentRequests().size(), 2 * (std::size(cases) + 1)) << "each after its server-time query";
}

// After a re-login: the figures the cache holds count as stale until fresh funds and holdings
// both were written; a failed answer or today's deals change nothing.
TEST(CacheDataObject, FiguresRefreshedAfterALossStayStaleUntilFreshFundsAndHoldingsWereWritten)
{
    enum class Answer { Funds, Holdings, FailedFunds, FailedHoldings, Deals };
    const struct
    {
        const char* name;
        std::vector<Answer> answers;
        bool staleAfter;
    } cases[] = {
        {"no answer yet", {}, true},
        {"funds alone", {Answer::Funds}, true},
        {"holdings alone", {Answer::Holdings}, true},
        {"funds, then holdings", {Answer::Funds, Answer::Holdings}, false},
        {"holdings, then funds", {Answer::Holdings, Answer::Funds}, false},
        {"failed funds, then holdings", {Answer::FailedFunds, Answer::Holdings}, true},
        {"funds, then failed holdings", {Answer::Funds, Answer::FailedHoldings}, true},
        {"funds, then today's deals", {Answer::Funds, Answer::Deals}, true},
    };
    const auto replyFor = [](Answer answer) {
        const FakeEngineSink::Values failed{{"errorcode", "-7"}, {"errormsg", "busy"}};
        switch (answer) {
        case Answer::Funds:
            return replyOf(TradeReqType::Funds, fundsTable(Funds()), {}, {});
        case Answer::Holdings:
            return replyOf(TradeReqType::Holdings, holdingsTable({{"600000", "500"}}), {}, {});
        case Answer::FailedFunds:
            return replyOf(TradeReqType::Funds, fundsTable(Funds()), failed, {});
        case Answer::FailedHoldings:
            return replyOf(TradeReqType::Holdings, holdingsTable({}), failed, {});
        case Answer::Deals:
            break;
        }
        return replyOf(TradeReqType::TodayDeals, dealsTable(1), {}, {});
    };
    for (const auto& c0 : cases) {
        SCOPED_TRACE(c0.name);
        Cache c;
        c.deliver(replyFor(Answer::Holdings));
        ASSERT_TRUE(c.announced(1));
        EXPECT_FALSE(c.cache->figuresStale());
        c.cache->refreshFiguresAfterLoss();
        EXPECT_TRUE(c.cache->figuresStale());
        for (std::size_t i = 0; i < c0.answers.size(); ++i) {
            c.deliver(replyFor(c0.answers[i]));
            ASSERT_TRUE(c.announced(int(i) + 2));
        }
        c.drainGuiQueue();
        EXPECT_EQ(c.cache->figuresStale(), c0.staleAfter);
    }
}

TEST(CacheDataObject, ARefreshAfterALossAsksFundsAndHoldingsOnlyForFiguresTheCacheHolds)
{
    Cache c;
    c.cache->refreshFiguresAfterLoss();
    EXPECT_TRUE(c.sentRequests().empty()) << "no figure yet, so none is stale";
    EXPECT_FALSE(c.cache->figuresStale());

    QObject observer;
    QList<bool> staleWhenAnnounced;
    c.accounts.center.addObserver(&observer, DataReady,
                                  [&](const Notification&) { staleWhenAnnounced.append(c.cache->figuresStale()); });
    c.deliver(replyOf(TradeReqType::Funds, fundsTable(Funds()), {}, {}));
    ASSERT_TRUE(c.announced(1));
    c.cache->refreshFiguresAfterLoss();
    QStringList asked;
    for (const RecordingUserModel::SentRequest& request : c.sentRequests())
        asked << request.value(u"req_type"_s);
    EXPECT_EQ(asked, (QStringList{u"5"_s, u"1537"_s}));
    c.deliver(replyOf(TradeReqType::Holdings, holdingsTable({{"600000", "500"}}), {}, {}));
    c.deliver(replyOf(TradeReqType::Funds, fundsTable(Funds()), {}, {}));
    ASSERT_TRUE(c.announced(3));
    EXPECT_EQ(staleWhenAnnounced, (QList<bool>{false, true, false})) << "the last fresh figure is announced fresh";

    c.cache->refreshFiguresAfterLoss();
    c.cache->clearAllSaveSourceData();
    EXPECT_FALSE(c.cache->figuresStale()) << "no figures are shown any more";
}

TEST(CacheDataObject, ACacheGoneBeforeItsRepliesReachTheGuiThreadPostsNothing)
{
    Cache c;
    const ZichanDataModel before = c.figures();
    Funds funds;
    funds.sjye = 777;
    c.deliver(replyOf(TradeReqType::Holdings, holdingsTable({{"600000", "500"}}), {}, {}));
    c.deliver(replyOf(TradeReqType::TodayDeals, dealsTable(1), {}, {}));
    c.deliver(replyOf(TradeReqType::Funds, fundsTable(funds), {}, {}));
    c.cache.reset();
    c.drainGuiQueue();
    EXPECT_EQ(c.ready.count(DataReady), 0);
    EXPECT_EQ(c.figures().strSjje(), before.strSjje());
}

// Funds and holdings replies on two workers while the GUI thread copies the tables and reads the
// figures: every figure is whole, and each funds announcement sees its own reply's figures.
TEST(CacheDataObject, FiguresAreNeverTornWhileRepliesArriveOnWorkers)
{
    constexpr int Rounds = 150;
    // Stands in for the lock of Qt's event queue, which the thread sanitizer cannot see in the
    // uninstrumented Qt: a post and the run of its work are ordered as they are by that lock.
    std::mutex eventQueue;
    Cache c;
    QObject observer;
    QStringList totalsWhenAnnounced;
    c.accounts.center.addObserver(&observer, DataReady, [&](const Notification& notification) {
        if (notification.object.toMap().value(u"reqType"_s) == u"5"_s)
            totalsWhenAnnounced.append(c.figures().strZzc());
    });
    std::atomic<int> finished{0};
    const auto produce = [&](unsigned short type) {
        for (int i = 0; i < Rounds; ++i) {
            Funds funds;
            funds.zzc = 1000 + i;
            funds.kyye = 480 + i;
            const std::string table = type == TradeReqType::Funds
                                          ? fundsTable(funds)
                                          : holdingsTable({{"600000", std::to_string(i), 10 + i * 0.01}});
            const std::unique_ptr<CTradeResponse> reply = replyOf(type, table, {}, {});
            const std::lock_guard posting(eventQueue);
            c.cache->saveSourceData(reply.get());
        }
        ++finished;
    };
    std::thread fundsWorker(produce, TradeReqType::Funds);
    std::thread holdingsWorker(produce, TradeReqType::Holdings);

    const QRegularExpression money(u"^\\d+\\.\\d{2}$"_s);
    const QRegularExpression price(u"^\\d+\\.\\d{3}$"_s);
    QStringList torn;
    const auto check = [&torn](const QRegularExpression& pattern, const QString& text) {
        if (!text.isEmpty() && !pattern.match(text).hasMatch())
            torn.append(text);
    };
    const QDeadlineTimer deadline(std::chrono::seconds(60));
    while ((finished < 2 || c.ready.count(DataReady) < 2 * Rounds) && !deadline.hasExpired()) {
        {
            const std::lock_guard running(eventQueue);
            QCoreApplication::processEvents();
        }
        const std::unique_ptr<CTradeDataTableNew> fundsCopy = c.copyOf(TradeReqType::Funds, QString());
        for (const char* caption : {"zzc", "zjye", "djje", "cqye", "sjye", "kyye"})
            check(money, fundsCopy->GetValueByCaption(0, caption));
        check(price, c.copyOf(TradeReqType::Holdings, QString())->GetValueByWtId(0, 2124));
        c.cache->getChiCangKyslWithCode(u"600000"_s);
        const ZichanDataModel figures = c.figures();
        for (const QString& figure : {figures.strZzc(), figures.strZjye(), figures.strKyje(), figures.strSjje()})
            check(money, figure);
    }
    fundsWorker.join();
    holdingsWorker.join();
    EXPECT_FALSE(deadline.hasExpired()) << c.ready.count(DataReady) << " announcements";
    EXPECT_TRUE(torn.isEmpty()) << torn.join(u' ').toStdString();
    QStringList expected;
    for (int i = 0; i < Rounds; ++i)
        expected.append(QString::number(1000 + i) + u".00"_s);
    EXPECT_EQ(totalsWhenAnnounced, expected) << "in arrival order, each after its own figures";
}
