#include "GUI_Layer/ViewController/模型/HongKongNewsFeed.h"

#include "ScopedTimeZone.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {
QByteArray feedDocument(const QString& declaration, const QString& items)
{
    return (declaration + QStringLiteral("<rss><channel><title>港股新闻</title><pubDate>2024-12-30 17:00:00</pubDate>")
            + items + QStringLiteral("</channel></rss>"))
        .toUtf8();
}
}

TEST(HongKongNewsFeed, RewritesADeclaredGbkBodyToUtf8)
{
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"GB2312\"?><t>港股</t>");
    const QByteArray transcoded = HongKongNewsFeed::transcode(QStringEncoder("GBK").encode(text));
    EXPECT_EQ(transcoded, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><t>港股</t>").toUtf8());
}

TEST(HongKongNewsFeed, LeavesUtf8UndeclaredAndUndecodableBodiesAsTheyAre)
{
    const QByteArray utf8 = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><t>港股</t>").toUtf8();
    const QByteArray undeclared = QByteArrayLiteral("<t>plain</t>");
    const QByteArray broken = QByteArrayLiteral("<?xml encoding=\"GBK\"?><t>\x81\x20</t>");
    for (const QByteArray& body : {utf8, undeclared, broken})
        EXPECT_EQ(HongKongNewsFeed::transcode(body), body);
}

TEST(HongKongNewsFeed, DeliversTheEntriesReversedWithoutTheChannelsOwn)
{
    const QList<NewsItem> items = HongKongNewsFeed::parse(feedDocument(
        {}, QStringLiteral("<item><title>一</title><pubDate>2024-12-30 10:00:00</pubDate><clientlink>http://a/1</clientlink></item>"
                           "<item><title>二</title><pubDate>bad date</pubDate><clientlink>http://a/2</clientlink></item>")));
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0], (NewsItem{0, "0", QStringLiteral("二"), {}, {}, "http://a/2", true}));
    EXPECT_EQ(items[1], (NewsItem{0, "1735524000", QStringLiteral("一"), {}, {}, "http://a/1", true}));
}

TEST(HongKongNewsFeed, KeepsTitlesAndLinksPairedAcrossEntitiesAndCdata)
{
    const QList<NewsItem> items = HongKongNewsFeed::parse(feedDocument(
        {}, QStringLiteral("<item><title>A &amp; B</title><pubDate>2024-12-30 10:00:00</pubDate>"
                           "<clientlink>http://a/1?x=1&amp;y=2</clientlink></item>"
                           "<item><title><![CDATA[前半]]><![CDATA[后半]]></title><pubDate>2024-12-30 11:00:00</pubDate>"
                           "<clientlink>http://a/2</clientlink></item>")));
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[1].title, "A & B");
    EXPECT_EQ(items[1].newsURL, "http://a/1?x=1&y=2");
    EXPECT_EQ(items[0].title, QStringLiteral("前半后半"));
    EXPECT_EQ(items[0].newsURL, "http://a/2");
}

TEST(HongKongNewsFeed, DeliversNothingForUnpairedOrBrokenFeeds)
{
    const QString missingLink =
        QStringLiteral("<item><title>一</title><pubDate>2024-12-30 10:00:00</pubDate></item>");
    EXPECT_TRUE(HongKongNewsFeed::parse(feedDocument({}, missingLink)).isEmpty());
    EXPECT_TRUE(HongKongNewsFeed::parse(QByteArrayLiteral("<rss><channel><title>x</title>")).isEmpty());
    EXPECT_TRUE(HongKongNewsFeed::parse(QByteArray()).isEmpty());
}

TEST(HongKongNewsFeed, ReadsDatesAsChinaTimeInTheCalendarYear)
{
    for (const char* zone : {"UTC", "America/New_York", "Asia/Shanghai"}) {
        ScopedTimeZone scoped(zone);
        // Near New Year the week-based year would be 2025.
        EXPECT_EQ(HongKongNewsFeed::epochText("2024-12-30 10:00:00"), "1735524000") << zone;
        EXPECT_EQ(HongKongNewsFeed::epochText("2024-12-30"), "0") << zone;
        EXPECT_EQ(HongKongNewsFeed::epochText("2024-13-30 10:00:00"), "0") << zone;
    }
}
