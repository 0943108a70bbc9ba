#include "Deep_Layer/MacDataService.h"
#include "Deep_Layer/MacDataServiceSocketTransport.h"
#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/PCTXTDataModel.h"
#include "Deep_Layer/QVFrameCutter.h"
#include "Deep_Layer/QuoteRecord.h"
#include "Deep_Layer/ReplyPacketHead.h"
#include "GUI_Layer/Drawing/FenShiViewModel.h"

#include "FakeTimerFactory.h"
#include "RecordingRequester.h"
#include "WaitFor.h"
#include "quote/FakeCodeTable.h"
#include "quote/FakeQuoteServer.h"
#include "quote/IntradayReplyBuilder.h"
#include "quote/QuoteFrameBuilder.h"
#include "quote/ReplyBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <QSet>
#include <QStringEncoder>
#include <QTcpSocket>

namespace {
struct Client
{
    Client()
    {
        EXPECT_TRUE(server.listen());
        service.connect(QStringLiteral("127.0.0.1"), server.port(), 5.0, nullptr, "login");
    }

    void request(const QString& text, long instance)
    {
        service.writeTextData(text, 10.0, &requester, instance);
    }

    std::shared_ptr<const PCDBFileDataModel> table(int index) const
    {
        return std::dynamic_pointer_cast<const PCDBFileDataModel>(requester.models.at(index));
    }

    FakeTimerFactory timers;
    FakeQuoteServer server;
    MacDataService service{std::make_unique<MacDataServiceSocketTransport>(&timers)};
    RecordingRequester requester;
};
}

TEST(FakeQuoteServer, AnswersRecordTablesFromItsRows)
{
    Client client;
    FakeQuoteServer::Row incomplete{{5, QStringLiteral("USHA600001")}, {55, QStringLiteral("缺值")}};
    client.server.setRows({FakeQuoteServer::cannedRows()[3], incomplete});
    client.request(QStringLiteral("id=1&instance=1000000&zipversion=3&codelist=600000,999999,600001&market=USHA&datatype=5,10"),
                   1000000);

    ASSERT_TRUE(waitFor([&] { return client.requester.models.size() == 1; }));
    const auto table = client.table(0);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->arrBody().size(), 2);
    EXPECT_DOUBLE_EQ(table->arrBody()[0].get(10)->toDouble(), 7.12);
    EXPECT_EQ(table->arrBody()[1].get(5)->toText(), QStringLiteral("USHA600001"));
    EXPECT_DOUBLE_EQ(table->arrBody()[1].get(10)->toDouble(), 4294967295.0);
}

TEST(FakeQuoteServer, AnswersMarketLookupsWithTheStockKeysOfAskedCodesOrKeys)
{
    Client client;
    FakeQuoteServer::Row shanghai{{5, QStringLiteral("USHA000001")}};
    FakeQuoteServer::Row shenzhen{{5, QStringLiteral("USZA000001")}};
    FakeQuoteServer::Row other{{5, QStringLiteral("USHA600000")}};
    client.server.setRows({shanghai, other, shenzhen});
    client.request(QStringLiteral("id=9&instance=1000000&zipversion=3&codelist=600000,000001,999999"), 1000000);
    // After a synchronisation the store asks with whole keys.
    client.request(QStringLiteral("id=9&instance=1000000&zipversion=3&codelist=USZA000001,USHA600000,USZA999999"),
                   1000000);

    ASSERT_TRUE(waitFor([&] { return client.requester.models.size() == 2; }));
    const auto keysOf = [&client](int reply) {
        const auto table = client.table(reply);
        QStringList keys;
        for (const QuoteValue& key : table ? table->dataArrayFromBodyWithId(5) : QList<QuoteValue>())
            keys.append(key.toText());
        return keys;
    };
    ASSERT_TRUE(client.table(0));
    EXPECT_EQ(client.table(0)->instanceId(), 1000000);
    EXPECT_EQ(keysOf(0), QStringList({"USHA600000", "USHA000001", "USZA000001"}));
    EXPECT_EQ(keysOf(1), QStringList({"USZA000001", "USHA600000"}));
}

TEST(FakeQuoteServer, AnswersStaticCodeTablesPerMarketInGb18030)
{
    Client client;
    client.server.setStaticTable(QStringLiteral("USHA"), 2, 6, 100);
    client.request(QStringLiteral("id=32&instance=123456&zipversion=3&downloadcrc=0&market=USHJ"), 123456);
    client.request(QStringLiteral("id=32&instance=123456&zipversion=3&downloadcrc=0&market=USHA"), 123456);
    client.request(QStringLiteral("id=32&instance=123456&zipversion=3&downloadcrc=0&market=UNQS"), 123456);

    ASSERT_TRUE(waitFor([&] { return client.requester.models.size() == 3; }));
    QList<QByteArray> texts;
    for (const auto& model : client.requester.models) {
        const auto text = std::dynamic_pointer_cast<const PCTXTDataModel>(model);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->instanceId(), 123456);
        texts.append(text->txtData());
    }
    EXPECT_EQ(texts, QList<QByteArray>({"pricedecimal=3&codedecimal=6&volumeunit=100&market=USHJ&",
                                        "pricedecimal=2&codedecimal=6&volumeunit=100&market=USHA&",
                                        "pricedecimal=2&codedecimal=6&volumeunit=100&market=UNQS&"}));
}

TEST(FakeQuoteServer, AnswersSearchesByCodeOrPinyinInitialsAsGb18030LinesEndedByANul)
{
    Client client;
    const QString patterns[] = {QStringLiteral("PAYH"), QStringLiteral("payh"), QStringLiteral("TXKG"), QStringLiteral("QQQQ"),
                                QString()};
    for (const QString& pattern : patterns)
        client.request(QStringLiteral("id=8&instance=10070&pattern=") + pattern, 10070);

    ASSERT_TRUE(waitFor([&] { return client.requester.models.size() == 5; }));
    QList<QByteArray> texts;
    for (const auto& model : client.requester.models) {
        const auto text = std::dynamic_pointer_cast<const PCTXTDataModel>(model);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->instanceId(), 10070);
        texts.append(text->txtData());
    }
    const QByteArray payh = QStringEncoder("GB18030").encode(QStringLiteral("000001|平安银行|USZA|PAYH")) + '\0';
    EXPECT_EQ(texts[0], payh);
    EXPECT_EQ(texts[1], payh);
    EXPECT_EQ(texts[2], QStringEncoder("GB18030").encode(QStringLiteral("00700|腾讯控股|UHKM|TXKG")) + '\0');
    EXPECT_EQ(texts[3], QByteArray(1, '\0'));
    EXPECT_EQ(texts[4], QByteArray(1, '\0'));
}

TEST(FakeQuoteServer, ListPagesOfTheCodeTableHoldEveryMarket)
{
    Client client;
    client.server.setCodeTable(FakeCodeTable::entries());
    client.request(QStringLiteral("id=7&instance=7000&zipversion=3&sortbegin=0&sortcount=1000&sortorder=D&sortid=199112"), 7000);

    ASSERT_TRUE(waitFor([&] { return client.requester.models.size() == 1; }));
    const auto table = client.table(0);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->arrBody().size(), FakeCodeTable::entries().size());
    QSet<QString> markets;
    for (const auto& record : table->arrBody())
        markets.insert(record.get(5)->toText().left(4));
    for (const char* market : {"USHA", "USZA", "USHI", "USZI", "USHJ", "USZJ", "UHKM", "UHKI", "UNQS", "UNYN", "UFII"})
        EXPECT_TRUE(markets.contains(QString::fromLatin1(market))) << market;
}

TEST(FakeQuoteServer, ListPagesOfAKnownListHoldOnlyItsMembers)
{
    Client client;
    client.server.setCodeTable(FakeCodeTable::entries());
    client.server.setListMembers(QStringLiteral("D385"), {QStringLiteral("UFIIDJI"), QStringLiteral("UHKIHSI")});
    client.server.setListMembers(QStringLiteral("URFI881001"), {QStringLiteral("USHA600000")});
    const QString page = QStringLiteral("id=7&instance=%1&zipversion=3&sortbegin=0&sortcount=1000&sortorder=D&sortid=5&");
    client.request(page.arg(7001) + QStringLiteral("blockid=D385"), 7001);
    client.request(page.arg(7002) + QStringLiteral("linkcode=URFI881001"), 7002);
    client.request(page.arg(7003) + QStringLiteral("blockid=2A"), 7003);

    ASSERT_TRUE(waitFor([&] { return client.requester.models.size() == 3; }));
    const auto keys = [&](int reply) {
        QStringList found;
        for (const auto& record : client.table(reply)->arrBody())
            found.append(record.get(5)->toText());
        return found;
    };
    EXPECT_EQ(keys(0), QStringList({QStringLiteral("UHKIHSI"), QStringLiteral("UFIIDJI")}));
    EXPECT_EQ(client.table(0)->dicExt().get(34056)->toDouble(), 2);
    EXPECT_EQ(keys(1), QStringList({QStringLiteral("USHA600000")}));
    EXPECT_EQ(keys(2).size(), FakeCodeTable::entries().size());
}

TEST(FakeQuoteServer, ListPagesOfTheAShareBlocksHoldTheStocksOfTheirMarketsByChange)
{
    const struct
    {
        const char* block;
        QSet<QString> markets;
    } cases[] = {{"E", {QStringLiteral("USHA"), QStringLiteral("USZA")}}, // 14: all A shares
                 {"15", {QStringLiteral("USHA")}},                        // 21: Shanghai
                 {"1B", {QStringLiteral("USZA")}}};                       // 27: Shenzhen
    Client client;
    client.server.setCodeTable(FakeCodeTable::entries());
    const QString page = QStringLiteral("id=7&instance=%1&zipversion=3&sortbegin=0&sortcount=1000&sortorder=D&sortid=199112&blockid=%2");
    for (int i = 0; i < 3; ++i)
        client.request(page.arg(7010 + i).arg(QLatin1String(cases[i].block)), 7010 + i);

    ASSERT_TRUE(waitFor([&] { return client.requester.models.size() == 3; }));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].block);
        int expected = 0;
        for (const FakeCodeTable::Entry& entry : FakeCodeTable::entries())
            expected += cases[i].markets.contains(entry.market) ? 1 : 0;
        const auto table = client.table(i);
        ASSERT_TRUE(table);
        ASSERT_EQ(table->arrBody().size(), expected);
        EXPECT_EQ(table->dicExt().get(34056)->toDouble(), expected);
        double previous = std::numeric_limits<double>::infinity();
        for (const auto& record : table->arrBody()) {
            const QString key = record.get(5)->toText();
            EXPECT_TRUE(cases[i].markets.contains(key.left(4))) << key.toStdString();
            const double change = client.server.row(key).value().value(199112).toDouble();
            EXPECT_LE(change, previous) << key.toStdString();
            previous = change;
        }
    }

    // Members set for a block replace its market's stocks.
    client.server.setListMembers(QStringLiteral("15"), {QStringLiteral("USHA600000")});
    client.request(page.arg(7013).arg(QLatin1String("15")), 7013);
    ASSERT_TRUE(waitFor([&] { return client.requester.models.size() == 4; }));
    ASSERT_EQ(client.table(3)->arrBody().size(), 1);
    EXPECT_EQ(client.table(3)->arrBody()[0].get(5)->toText(), QStringLiteral("USHA600000"));
}

TEST(FakeQuoteServer, ListPagesSortedByStockKeyOrderTheCodesAcrossMarkets)
{
    Client client;
    client.server.setCodeTable(FakeCodeTable::entries());
    client.server.setListMembers(QStringLiteral("D385"), {QStringLiteral("UHKIHSI"), QStringLiteral("UFIISPX"),
                                                         QStringLiteral("UHKIHSCEI"), QStringLiteral("UFIIDJI")});
    client.request(QStringLiteral("id=7&instance=7004&zipversion=3&sortbegin=0&sortcount=10&sortorder=A&sortid=5&blockid=D385"),
                   7004);

    ASSERT_TRUE(waitFor([&] { return client.requester.models.size() == 1; }));
    QStringList keys;
    for (const auto& record : client.table(0)->arrBody())
        keys.append(record.get(5)->toText());
    EXPECT_EQ(keys, QStringList({QStringLiteral("UFIIDJI"), QStringLiteral("UHKIHSCEI"), QStringLiteral("UHKIHSI"),
                                 QStringLiteral("UFIISPX")}));
}

TEST(FakeQuoteServer, RecordsEveryRequestAndAnswersThroughItsScripts)
{
    Client client;
    client.server.setHandler(9, [](const FakeQuoteRequest& request) {
        return QList<QByteArray>{ReplyBuilder().setInstanceId(quint32(request.instance())).setDataFormat(ReplyBuilder::RecordTable)
                                     .setBody(FakeQuoteServer::recordTable({}, {5})).payload()};
    });
    client.request(QStringLiteral("id=77&instance=5"), 5);
    client.request(QStringLiteral("id=9&instance=6&codelist=600000"), 6);

    ASSERT_TRUE(waitFor([&] { return client.requester.models.size() == 1; }));
    EXPECT_EQ(client.server.requestTexts(), QStringList({"id=77&instance=5", "id=9&instance=6&codelist=600000"}));
    EXPECT_EQ(client.server.requests()[1].value(QStringLiteral("codelist")), QStringLiteral("600000"));
    EXPECT_EQ(client.requester.models[0]->instanceId(), 6);
    EXPECT_EQ(client.server.loginPackets(), QList<QByteArray>({"login"}));
}

TEST(FakeQuoteServer, ClosesAConnectionThatBreaksTheFraming)
{
    FakeQuoteServer server;
    ASSERT_TRUE(server.listen());
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    ASSERT_TRUE(waitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    socket.write(QuoteFrameBuilder::frame("login") + QByteArray("\xFD\xFD\xFD\xFDzzzzzzzz", 13));

    ASSERT_TRUE(waitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(server.protocolErrors().size(), 1);
    EXPECT_EQ(server.framesOf(0), QList<QByteArray>({"login"}));
}

TEST(FakeQuoteServer, AnswersIntradayCurvesOfTodayAPastDayAndPreSettlements)
{
    Client client;
    const QString curve = QStringLiteral("id=3&instance=1000000&zipversion=3&code=600000&market=USHA&datatype=1,10,13,19,40");
    client.request(curve, 1000000);
    client.request(QStringLiteral("id=3&instance=1000000&zipversion=3&code=600000&market=USHA&date=20240301&datatype=1,10,13,19,40"),
                   1000000);
    client.request(QStringLiteral("id=3&instance=1000000&zipversion=3&code=IF2403&market=UIFF&datatype=5,66&datetime=0"),
                   1000000);
    ASSERT_TRUE(waitFor([&] { return client.requester.models.size() == 3; }));

    const auto today = client.table(0);
    ASSERT_TRUE(today);
    EXPECT_EQ(today->arrBody().size(), client.server.intradayDay().minutesSoFar());
    EXPECT_EQ(today->dicExt().get(5)->toText(), "USHA600000");
    EXPECT_DOUBLE_EQ(today->dicExt().get(6)->toDouble(), 7.08);
    EXPECT_EQ(today->dicExt().get(32770)->toIntegerList().size(), 4);
    const QList<QuoteValue> volumes = today->dataArrayFromBodyWithId(13);
    EXPECT_TRUE(std::is_sorted(volumes.begin(), volumes.end(),
                               [](const QuoteValue& a, const QuoteValue& b) { return a.toDouble() < b.toDouble(); }));
    EXPECT_DOUBLE_EQ(today->arrBody()[0].get(40)->toDouble(), -1);

    const auto pastDay = client.table(1);
    ASSERT_TRUE(pastDay);
    EXPECT_EQ(pastDay->arrBody().size(), 242);
    EXPECT_EQ(pastDay->arrBody()[0].get(1)->toDouble(), double(IntradayReplyBuilder::packedTime(2024, 3, 1, 9, 30)));

    const auto settlements = client.table(2);
    ASSERT_TRUE(settlements);
    ASSERT_FALSE(settlements->arrBody().isEmpty());
    EXPECT_DOUBLE_EQ(settlements->arrBody().last().get(1)->toDouble(), 20240303);
    EXPECT_TRUE(settlements->arrBody().last().contains(66));
}

TEST(FakeQuoteServer, PushesIntradayMinutesOfSubscribedCodesUntilDeleted)
{
    Client client;
    client.server.setIntradayPushPeriod(10);
    RecordingRequester pushes;
    const int first = client.server.intradayDay().minutesSoFar();
    client.service.writeTextData(
        QStringLiteral("id=10101&instance=20010&zipversion=3&action=add&codelist=1A0001&market=USHI&datatype=1,10,13,19,40"),
        10.0, &pushes, 10101);
    ASSERT_TRUE(waitFor([&] { return pushes.models.size() >= 2; }));
    const auto push = std::dynamic_pointer_cast<const PCDBFileDataModel>(pushes.models[0]);
    ASSERT_TRUE(push);
    EXPECT_EQ(push->instanceId(), 0);
    EXPECT_EQ(push->head()->packetType(), 10101u);
    EXPECT_EQ(push->dicExt().get(5)->toText(), "USHI1A0001");
    ASSERT_EQ(push->arrBody().size(), 1);
    EXPECT_EQ(qint64(push->arrBody()[0].get(1)->toDouble()), FakeIntradayDay::secondsOfSlot(QStringLiteral("USHI"), first));
    EXPECT_GT(push->arrBody()[0].get(40)->toDouble(), 0);

    client.service.writeTextData(
        QStringLiteral("id=10101&instance=20011&zipversion=3&action=delete&codelist=1A0001&market=USHI&"), 10.0, nullptr,
        20011);
    EXPECT_TRUE(waitFor([&] { return client.server.intradaySubscriptions().isEmpty(); }));
}

// A market's trading periods as "HH:mm" starts and ends, and its day's minute count.
struct ServedMarketDay
{
    const char* market;
    const char* code;
    QStringList periods;
    int minutes;
};

void PrintTo(const ServedMarketDay& day, std::ostream* out)
{
    *out << day.market << day.code;
}

// The chart of one market's code, fed through the fake server: a past day, its day so far and
// the pushed minutes.
class FakeQuoteServerMarketDay : public testing::TestWithParam<ServedMarketDay>
{
};

namespace {

QList<int> packedPeriods(const ServedMarketDay& marketDay, int year, int month, int day)
{
    QList<int> times;
    for (const QString& text : marketDay.periods) {
        const QTime time = QTime::fromString(text, QStringLiteral("HH:mm"));
        times.append(IntradayReplyBuilder::packedTime(year, month, day, time.hour(), time.minute()));
    }
    return times;
}

QString requestOfMarketDay(const char* form, const ServedMarketDay& day)
{
    return QString::fromLatin1(form).arg(QLatin1String(day.code), QLatin1String(day.market));
}

std::shared_ptr<const PCDBFileDataModel> curveOfMarketDay(Client& client, const char* form, const ServedMarketDay& day)
{
    const std::size_t before = client.requester.models.size();
    client.request(requestOfMarketDay(form, day), 1000000);
    if (!waitFor([&] { return client.requester.models.size() > before; }))
        return nullptr;
    return client.table(int(before));
}

std::shared_ptr<const PCDBFileDataModel> firstPushOfMarketDay(Client& client, RecordingRequester& pushes,
                                                              const ServedMarketDay& day)
{
    client.server.setIntradayPushPeriod(10);
    client.service.writeTextData(
        requestOfMarketDay("id=10101&instance=20010&zipversion=3&action=add&codelist=%1&market=%2&datatype=1,10,13,19,40", day),
        10.0, &pushes, 10101);
    if (!waitFor([&] { return !pushes.models.empty(); }))
        return nullptr;
    return std::dynamic_pointer_cast<const PCDBFileDataModel>(pushes.models.front());
}

FenShiViewModel chartOfMarketDay(const ServedMarketDay& day, const PCDBFileDataModel& reply)
{
    FenShiViewModel chart;
    chart.setMarket(QLatin1String(day.market));
    chart.initDataModel(reply);
    return chart;
}

constexpr const char* TodayOfMarketDay = "id=3&instance=1000000&zipversion=3&code=%1&market=%2&datatype=1,10,13,19,40";

} // namespace

TEST_P(FakeQuoteServerMarketDay, APastDayFillsTheMarketsTradingPeriods)
{
    const ServedMarketDay& market = GetParam();
    Client client;
    const auto pastDay = curveOfMarketDay(
        client, "id=3&instance=1000000&zipversion=3&code=%1&market=%2&date=20240301&datatype=1,10,13,19,40", market);
    ASSERT_TRUE(pastDay);
    const QList<int> periods = packedPeriods(market, 2024, 3, 1);
    EXPECT_EQ(pastDay->dicExt().get(32770)->toIntegerList(), periods);
    ASSERT_EQ(pastDay->arrBody().size(), market.minutes);
    EXPECT_EQ(pastDay->arrBody().first().get(1)->toDouble(), double(periods.first()));
    EXPECT_EQ(pastDay->arrBody().last().get(1)->toDouble(), double(periods.last()));

    // Every minute of the day lands on its own slot of the axis.
    const FenShiViewModel chart = chartOfMarketDay(market, *pastDay);
    EXPECT_EQ(chart.timeArray_HHmm().size(), market.minutes);
    const FenShiViewModel::Series& prices = chart.fenShiCurveData_FS();
    ASSERT_EQ(prices.size(), std::size_t(market.minutes));
    for (std::size_t i = 0; i < prices.size(); ++i)
        ASSERT_EQ(prices[i].x, std::int64_t(i)) << chart.timeArray_HHmm().value(qsizetype(i)).toStdString();
}

TEST_P(FakeQuoteServerMarketDay, TodaysMinutesSoFarAreFollowedByThePushedNextMinute)
{
    const ServedMarketDay& market = GetParam();
    Client client;
    const int minutesSoFar = client.server.intradayDay().minutesSoFar();
    const auto today = curveOfMarketDay(client, TodayOfMarketDay, market);
    ASSERT_TRUE(today);
    EXPECT_EQ(today->dicExt().get(32770)->toIntegerList(), packedPeriods(market, 2024, 3, 4));
    EXPECT_EQ(today->arrBody().size(), minutesSoFar);

    FenShiViewModel chart = chartOfMarketDay(market, *today);
    RecordingRequester pushes;
    const auto push = firstPushOfMarketDay(client, pushes, market);
    ASSERT_TRUE(push);
    chart.updateDataModel(*push);
    EXPECT_EQ(chart.totalCount(), minutesSoFar + 1);
    EXPECT_EQ(chart.fenShiCurveData_FS().back().x, std::int64_t(minutesSoFar));
}

TEST_P(FakeQuoteServerMarketDay, AMarketThatHasClosedStaysAtItsClose)
{
    const ServedMarketDay& market = GetParam();
    Client client;
    client.server.intradayDay() = FakeIntradayDay(300);
    const auto today = curveOfMarketDay(client, TodayOfMarketDay, market);
    ASSERT_TRUE(today);
    ASSERT_EQ(today->arrBody().size(), std::min(300, market.minutes));

    FenShiViewModel chart = chartOfMarketDay(market, *today);
    RecordingRequester pushes;
    const auto push = firstPushOfMarketDay(client, pushes, market);
    ASSERT_TRUE(push);
    chart.updateDataModel(*push);
    // After the close the pushed minute is the closing one again.
    EXPECT_EQ(chart.totalCount(), std::min(301, market.minutes));
    EXPECT_EQ(chart.fenShiCurveData_FS().back().x, std::int64_t(std::min(300, market.minutes - 1)));
}

INSTANTIATE_TEST_SUITE_P(
    Markets, FakeQuoteServerMarketDay,
    testing::Values(ServedMarketDay{"USHA", "600000", {"09:30", "11:30", "13:00", "15:00"}, 242},
                    ServedMarketDay{"USHI", "1A0001", {"09:30", "11:30", "13:00", "15:00"}, 242},
                    ServedMarketDay{"UHKM", "00700", {"09:30", "12:00", "13:00", "16:00"}, 332},
                    ServedMarketDay{"UHKI", "HSI", {"09:30", "12:00", "13:00", "16:00"}, 332},
                    ServedMarketDay{"UNQS", "AAPL", {"09:30", "16:00"}, 391},
                    ServedMarketDay{"UFII", "DJI", {"09:30", "16:00"}, 391}),
    [](const testing::TestParamInfo<ServedMarketDay>& info) { return std::string(info.param.market); });

TEST(FakeQuoteServer, AnswersFollowUpsWithOneRecordPerAskedCode)
{
    Client client;
    client.request(QStringLiteral("id=2&instance=10011000&zipversion=3&codelist=600000,999999&market=USHA&datatype=5,10"),
                   10011000);

    ASSERT_TRUE(waitFor([&] { return client.requester.models.size() == 1; }));
    const auto table = client.table(0);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->instanceId(), 10011000);
    EXPECT_EQ(table->fieldSum(), 2);
    ASSERT_EQ(table->arrBody().size(), 2);
    EXPECT_EQ(table->arrBody()[0].get(5)->toText(), QStringLiteral("USHA600000"));
    EXPECT_DOUBLE_EQ(table->arrBody()[0].get(10)->toDouble(), 7.12);
    EXPECT_EQ(table->arrBody()[1].get(5)->toText(), QStringLiteral("USHA999999"));
    EXPECT_DOUBLE_EQ(table->arrBody()[1].get(10)->toDouble(), 4294967295.0);
}

TEST(FakeQuoteServer, PushesSubscribedQuotesATradeHigherUntilDeleted)
{
    Client client;
    RecordingRequester pushes;
    client.service.writeTextData(
        QStringLiteral("id=10001&instance=10001&zipversion=3&action=add&codelist=600000&market=USHA&datatype=5,10,30"),
        10.0, &pushes, 10001);
    ASSERT_TRUE(waitFor([&] { return client.server.quoteSubscriptions() == QStringList{"USHA600000"}; }));

    client.server.pushQuotes();
    ASSERT_TRUE(waitFor([&] { return pushes.models.size() == 1; }));
    const auto push = std::dynamic_pointer_cast<const PCDBFileDataModel>(pushes.models[0]);
    ASSERT_TRUE(push);
    EXPECT_EQ(push->instanceId(), 0);
    EXPECT_EQ(push->head()->packetType(), 10001u);
    ASSERT_EQ(push->arrBody().size(), 1);
    EXPECT_EQ(push->arrBody()[0].get(5)->toText(), QStringLiteral("USHA600000"));
    EXPECT_DOUBLE_EQ(push->arrBody()[0].get(10)->toDouble(), 7.13);
    EXPECT_DOUBLE_EQ(push->arrBody()[0].get(30)->toDouble(), 7.14);

    client.service.writeTextData(
        QStringLiteral("id=10001&instance=10001&zipversion=3&action=delete&codelist=600000&market=USHA"), 10.0, &pushes,
        10001);
    EXPECT_TRUE(waitFor([&] { return client.server.quoteSubscriptions().isEmpty(); }));
}

TEST(FakeQuoteServer, AnswersCandlestickPagesRefreshesAndIgnoresTheirPushOrders)
{
    Client client;
    const QString text = QStringLiteral(
        "id=5&instance=1045&zipversion=3&code=600000&market=USHA&start=-%1&end=%2&datatype=7,8,9,11,13,19,7997896");
    const QList<FakeKLineSeries::Bar> series = client.server.kLineSeries().bars("USHA600000", 5);
    client.request(text.arg(399).arg(0) + "&fuquan=B", 1045);
    client.request(text.arg(400).arg(series[1600].time), 1045);
    client.request(text.arg(400).arg(series[10].time), 1045);
    client.request(text.arg(1).arg(0), 1045);
    client.request(text.arg(1).arg(0), 1045);
    client.request(QStringLiteral("id=10131&instance=20010&zipversion=3&action=add&codelist=600000&market=USHA"), 10131);
    client.request(QStringLiteral("id=16&instance=7&zipversion=3&code=600000&market=USHA&start=-2&end=0&datatype=7"), 7);
    ASSERT_TRUE(waitFor([&] { return client.requester.models.size() == 6; }));

    const auto newest = client.table(0);
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->instanceId(), 1045);
    EXPECT_EQ(newest->dicExt().get(5)->toText(), "USHA600000");
    ASSERT_EQ(newest->arrBody().size(), 399);
    EXPECT_EQ(newest->arrBody().last().get(1)->toDouble(), series.last().time);
    EXPECT_EQ(newest->arrBody().last().get(1)->toDouble(), 20240301);
    EXPECT_EQ(client.table(1)->arrBody().size(), 400);
    EXPECT_EQ(client.table(1)->arrBody().last().get(1)->toDouble(), series[1600].time);
    EXPECT_EQ(client.table(2)->arrBody().size(), 11);
    const double firstClose = client.table(3)->arrBody().last().get(11)->toDouble();
    EXPECT_NEAR(firstClose, series.last().close + 0.01, 1e-9);
    EXPECT_NEAR(client.table(4)->arrBody().last().get(11)->toDouble(), firstClose + 0.01, 1e-9);
    const auto minutes = client.table(5);
    ASSERT_EQ(minutes->arrBody().size(), 2);
    EXPECT_EQ(minutes->instanceId(), 7);
    EXPECT_EQ(minutes->arrBody().last().get(1)->toDouble(), double(IntradayReplyBuilder::packedTime(2024, 3, 1, 15, 0)));
    EXPECT_EQ(minutes->arrBody().first().get(1)->toDouble(), double(IntradayReplyBuilder::packedTime(2024, 3, 1, 14, 55)));
    EXPECT_EQ(client.server.requests().size(), 7);
}

namespace {
// A bare connection to the server that cuts the frames it reads.
struct RawQuoteClient
{
    explicit RawQuoteClient(quint16 port)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { payloads += cutter.feed(socket.readAll()); });
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    }

    void write(const QByteArray& payload) { socket.write(QuoteFrameBuilder::frame(payload)); }
    bool waitForPayloads(qsizetype count) { return waitFor([&] { return payloads.size() >= count; }); }

    QTcpSocket socket;
    QVFrameCutter cutter;
    QList<QByteArray> payloads;
};

bool isLoginReply(const QByteArray& payload) { return payload.startsWith('A') && payload.contains("VerifyCode=0"); }
}

// The client reads its first payload as the login reply: whatever the server pushes while a
// connection's login packet is on its way must wait for that reply.
TEST(FakeQuoteServer, AnswersALateLoginBeforeItPushesAnythingToThatConnection)
{
    const struct
    {
        const char* name;
        std::function<void(FakeQuoteServer&, RawQuoteClient& subscriber)> setUp;
        std::function<void(FakeQuoteServer&)> push;
    } cases[] = {
        {"the index ticker's timer", [](FakeQuoteServer& server, RawQuoteClient&) { server.setIndexTickerPeriod(10); },
         [](FakeQuoteServer&) {}},
        {"the subscribed quotes' timer",
         [](FakeQuoteServer& server, RawQuoteClient& subscriber) {
             server.setQuotePushPeriod(10);
             subscriber.write("id=10001&instance=10001&zipversion=3&action=add&codelist=600000&market=USHA&datatype=5,10");
         },
         [](FakeQuoteServer&) {}},
        {"the server's initialisation, a bar, a trade and a push by hand", [](FakeQuoteServer&, RawQuoteClient&) {},
         [](FakeQuoteServer& server) {
             server.pushIndexTicker();
             server.pushKLineBar(QStringLiteral("USHA600000"));
             server.pushTick(QStringLiteral("USHA600000"));
             server.sendServerInit();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeQuoteServer server;
        ASSERT_TRUE(server.listen());
        RawQuoteClient early(server.port());
        early.write("login");
        ASSERT_TRUE(early.waitForPayloads(1));
        c.setUp(server, early);
        RawQuoteClient late(server.port());
        ASSERT_TRUE(waitFor([&] { return server.connectionCount() == 2; }));

        // Pushes pass while the late connection's login packet is held.
        const qsizetype before = early.payloads.size();
        c.push(server);
        ASSERT_TRUE(early.waitForPayloads(before + 2));
        late.write("login");
        ASSERT_TRUE(late.waitForPayloads(1));
        EXPECT_TRUE(isLoginReply(late.payloads.first())) << late.payloads.first().toHex().toStdString();
        EXPECT_TRUE(server.isLoggedIn(1));

        // Once answered, it gets them too.
        c.push(server);
        ASSERT_TRUE(late.waitForPayloads(2));
        const ReplyPacketHead head(late.payloads.at(1));
        EXPECT_EQ(head.instanceId(), 0u);
        EXPECT_EQ(head.packetType(), FakeQuoteServer::PushPacketType);
    }
}
