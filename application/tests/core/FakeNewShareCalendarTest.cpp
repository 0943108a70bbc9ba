#include "FakeNewShareCalendar.h"

#include "FakeHttpServer.h"
#include "LoopbackGet.h"
#include "QStringPrinting.h"

#include "support/FakeBrokerBook.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QJsonObject replyOf(const QByteArray& answer)
{
    return QJsonDocument::fromJson(answerBody(answer)).object();
}

QString chinaToday()
{
    return QDateTime::currentDateTime().toTimeZone(QTimeZone("Asia/Shanghai")).toString(u"yyyy-MM-dd"_s);
}

} // namespace

TEST(FakeNewShareCalendar, ListsTheTradeServersNewSharesDatedTheDayAsHtml)
{
    FakeHttpServer http;
    FakeNewShareCalendar calendar(http);
    calendar.setToday(QDate(2024, 5, 20));
    ASSERT_TRUE(http.listen());

    const QByteArray answer = loopbackGet(http.port(), FakeNewShareCalendar::Path);
    ASSERT_TRUE(answer.startsWith("HTTP/1.1 200"));
    EXPECT_TRUE(answer.left(answer.indexOf("\r\n\r\n")).contains("text/html"));
    const QJsonObject reply = replyOf(answer);
    EXPECT_TRUE(reply.value("rtime").toString().startsWith(u"2024-05-20 "_s)) << reply.value("rtime").toString().toStdString();
    EXPECT_EQ(reply.value("rtime").toString().size(), 19);

    testsupport::FakeBrokerBook book = testsupport::FakeBrokerBook::DemoBook();
    const QJsonArray data = reply.value("data").toArray();
    ASSERT_EQ(data.size(), 2);
    QStringList markets;
    for (const QJsonValue& value : data) {
        const QJsonObject entry = value.toObject();
        EXPECT_EQ(entry.value("SGDATE").toString(), u"2024-05-20"_s);
        EXPECT_FALSE(entry.value("STOCKNAME").toString().isEmpty());
        EXPECT_GT(entry.value("YCFXJG").toString().toDouble(), 0);
        markets.append(entry.value("SSDD").toString());
        // The trade server takes the code: its stock query answers with what may be subscribed.
        testsupport::BrokerRequest query;
        query.type = 1025;
        query.account = "12345678";
        query.fields = {{"stockcode", entry.value("SGCODE").toString().toStdString()}};
        std::vector<testsupport::TradeReply> pushes;
        EXPECT_EQ(book.Answer(query, pushes).errorCode, 0) << entry.value("SGCODE").toString().toStdString();
    }
    markets.sort();
    EXPECT_EQ(markets, QStringList({u"上海A股"_s, u"深圳A股"_s}));
}

TEST(FakeNewShareCalendar, ByDefaultItsDayIsTodayInChina)
{
    FakeHttpServer http;
    FakeNewShareCalendar calendar(http);
    ASSERT_TRUE(http.listen());

    const QString before = chinaToday();
    const QJsonObject reply = replyOf(loopbackGet(http.port(), FakeNewShareCalendar::Path));
    const QString after = chinaToday();
    const QString day = reply.value("rtime").toString().left(10);
    EXPECT_TRUE(day == before || day == after) << day.toStdString();
    for (const QJsonValue& entry : reply.value("data").toArray())
        EXPECT_EQ(entry.toObject().value("SGDATE").toString(), day);
}

TEST(FakeNewShareCalendar, ServesTheSetReplyAfterTheFailuresAskedForAndCountsEveryGet)
{
    FakeHttpServer http;
    FakeNewShareCalendar calendar(http);
    ASSERT_TRUE(http.listen());
    const QJsonObject set{{"rtime", ""}, {"data", QJsonArray{QJsonObject{{"SGCODE", "NULL"}}}}};
    calendar.setReply(set);
    calendar.failNext(2);

    EXPECT_TRUE(loopbackGet(http.port(), FakeNewShareCalendar::Path).startsWith("HTTP/1.1 500"));
    EXPECT_TRUE(loopbackGet(http.port(), FakeNewShareCalendar::Path).startsWith("HTTP/1.1 500"));
    EXPECT_EQ(replyOf(loopbackGet(http.port(), FakeNewShareCalendar::Path)), set);
    EXPECT_TRUE(loopbackExchange(http.port(), {"POST /api/xgsg/ HTTP/1.1\r\nContent-Length: 0\r\n\r\n"})
                    .startsWith("HTTP/1.1 405"));
    EXPECT_EQ(calendar.requestCount(), 3);
}
