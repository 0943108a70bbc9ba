/*
 * Tests that the fake web pages are self-contained and that a dated news article path answers with
 * 200. In the first test, every absolute link in each listed page must point back to the same
 * loopback host and port and must itself answer with 200. The FakeWebPagesServer is attached to
 * the server before listen, and fetch sends a plain GET for a path to that port.
 */
#include "FakeHttpServer.h"
#include "FakeWebPagesServer.h"
#include "LoopbackGet.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QUrl>

namespace {
QByteArray fetch(quint16 port, const QString& path)
{
    return loopbackGet(port, path.toUtf8());
}
}

TEST(FakeWebPagesServer, EveryLinkOfAUsersPageLeadsToAPageOfTheServer)
{
    FakeHttpServer http;
    FakeWebPagesServer pages(http);
    ASSERT_TRUE(http.listen());
    const QStringList paths = {QStringLiteral("/stockpick"),      QStringLiteral("/clientinfo/index.html"), QStringLiteral("/clientinfo/market.html"),
                               QStringLiteral("/circle/15192"),    QStringLiteral("/apps/calendar"),         QStringLiteral("/group/theory/stock/"),
                               QStringLiteral("/f10/600000"),      QStringLiteral("/diagnosis/600000")};
    // A link ends at a quote, angle bracket or space, so a link inside an attribute stops at its
    // closing quote.
    const QRegularExpression address(QStringLiteral("https?://[^'\"<> ]+"));
    int links = 0;
    for (const QString& path : paths) {
        const QByteArray page = fetch(http.port(), path);
        ASSERT_TRUE(page.startsWith("HTTP/1.1 200")) << path.toStdString();
        for (const QRegularExpressionMatch& match : address.globalMatch(QString::fromUtf8(page))) {
            const QUrl link(match.captured());
            EXPECT_EQ(link.host(), QStringLiteral("127.0.0.1")) << match.captured().toStdString();
            EXPECT_EQ(link.port(), http.port()) << match.captured().toStdString();
            // Only the link's path is requested, so any query or fragment in it is dropped.
            EXPECT_TRUE(fetch(http.port(), link.path()).startsWith("HTTP/1.1 200")) << match.captured().toStdString();
            ++links;
        }
    }
    // This catches pages that carry no links at all, which would let the loop pass without
    // checking anything.
    EXPECT_GE(links, 8);
}

TEST(FakeWebPagesServer, TheQuoteServersNewsTreeFindsItsArticles)
{
    FakeHttpServer http;
    FakeWebPagesServer pages(http);
    ASSERT_TRUE(http.listen());
    EXPECT_TRUE(fetch(http.port(), QStringLiteral("/news/20241230/900001.html")).startsWith("HTTP/1.1 200"));
}
